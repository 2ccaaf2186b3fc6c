// What one find leaves for find again: the word-list entries that match the find text, the
// last occurrence met, whether the end of the book was reached, and where the text ends.
#pragma once

#include <array>
#include <cstdint>

namespace txr {

inline constexpr unsigned findMatchCapacity = 10;

// A word-list entry, by its class and its value in the class.
struct FindMatch {
  std::uint32_t value = 0;
  std::uint8_t wordClass = 0;
};

struct FindMatches {
  std::array<FindMatch, findMatchCapacity> entries{};
  std::uint8_t count = 0;
};

struct FindState {
  FindMatches matches{};
  std::uint32_t lastFound = 0;  // token number of the last occurrence met
  bool endReached = false;
  // Found once per book, 0 until then: the end code's once counter and its token number.
  std::uint32_t endMarkerOnce = 0;
  std::uint32_t endCodeToken = 0;
};

}  // namespace txr
