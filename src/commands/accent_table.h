// The two-key composition of accented letters and a few symbols of the screen font: a
// first character names a group, a second character in the group gives the result code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace txr {

// A group's pairs of (second character, result code).
struct AccentGroup {
  std::span<const std::uint8_t> pairs;
};

std::optional<AccentGroup> accentGroupOf(std::uint8_t first);
std::optional<std::uint8_t> composeAccent(const AccentGroup& group, std::uint8_t second);

}  // namespace txr
