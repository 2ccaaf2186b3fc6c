// The edition texts a reader build presents its book with: the title screen's title, author
// and year, the closing notice, and the chapter index (boundaries and titles), in character
// codes padded to their widths.
#pragma once

#include <array>
#include <cstdint>

namespace txr {

inline constexpr unsigned titleWidth = 10;
inline constexpr unsigned authorWidth = 16;
inline constexpr unsigned yearWidth = 4;
inline constexpr std::array<unsigned, 3> noticeWidths{68, 77, 28};
inline constexpr unsigned maxChapters = 34;
inline constexpr unsigned chapterTitleLength = 29;
inline constexpr std::uint8_t endOfBookBoundary = 35;  // the 36th token number of the checkpoints

struct Edition {
  std::array<std::uint8_t, titleWidth> title{};
  std::array<std::uint8_t, authorWidth> author{};
  std::array<std::uint8_t, yearWidth> year{};
  std::array<std::uint8_t, noticeWidths[0]> noticeLine1{};
  std::array<std::uint8_t, noticeWidths[1]> noticeLine2{};
  std::array<std::uint8_t, noticeWidths[2]> noticeLine3{};
  std::uint8_t chapterCount = 0;
  // Entry k < chapterCount: checkpoint of chapter k + 1's first line; entry chapterCount:
  // endOfBookBoundary.
  std::array<std::uint8_t, maxChapters + 1> boundaries{};
  std::array<bool, maxChapters> titled{};
  std::array<std::array<std::uint8_t, chapterTitleLength>, maxChapters> titles{};
  std::array<std::uint8_t, maxChapters> titleLengths{};
};

}  // namespace txr
