// The edition texts a reader build presents its book with: the title screen's title, author
// and year, the closing notice, and the chapter index (boundaries and titles).
#pragma once

#include <array>
#include <cstdint>

namespace txr {

inline constexpr unsigned maxChapters = 34;
inline constexpr unsigned chapterTitleLength = 29;
inline constexpr std::uint8_t endOfBookBoundary = 35;  // the 36th token number of the checkpoints

struct Edition {
  std::array<std::uint8_t, 10> title{};
  std::array<std::uint8_t, 16> author{};
  std::array<std::uint8_t, 4> year{};
  std::array<std::uint8_t, 68> noticeLine1{};
  std::array<std::uint8_t, 77> noticeLine2{};
  std::array<std::uint8_t, 28> noticeLine3{};
  std::uint8_t chapterCount = 0;
  // Entry k < chapterCount: checkpoint of chapter k + 1's first line; entry chapterCount:
  // endOfBookBoundary.
  std::array<std::uint8_t, maxChapters + 1> boundaries{};
  std::array<bool, maxChapters> titled{};
  std::array<std::array<std::uint8_t, chapterTitleLength>, maxChapters> titles{};
  std::array<std::uint8_t, maxChapters> titleLengths{};
};

}  // namespace txr
