// The state of automatic scrolling: the scan line of the row being scrolled in, where the
// shown rows start in the scrolling area, the pause and its three-frame rule, and the key
// that stops the scrolling once its row has come in.
#pragma once

#include <array>
#include <cstdint>

namespace txr {

inline constexpr std::uint16_t maxScrollSpeed = 9;  // 0 is the fastest
// Extra clock ticks waited in each frame at speeds 4 to 9.
inline constexpr std::array<std::uint8_t, 6> SpeedDelayTable{1, 2, 3, 6, 10, 15};
// The stop key that stops the scrolling without a command, to wait for an event.
inline constexpr std::uint8_t stopAndWait = 1;
inline constexpr std::uint16_t hiddenCursorOffset = 4000;  // just below the 25 rows

struct AutoScrollState {
  std::uint8_t scanLine = 0;
  std::uint16_t displayStart = 0;  // byte offset in the drawing page of the first row shown
  std::uint16_t cursorHideOffset = hiddenCursorOffset;
  std::uint8_t framesSinceStart = 3;  // frames since the last resume from a pause, up to 3
  bool scrollPaused = false;
  std::uint8_t stopKey = 0;  // 0 none, stopAndWait, or the scan code of the command to run
  std::uint16_t savedScrollSpeed = 0;
};

}  // namespace txr
