// The displayed text screen as lines of characters and of attribute bytes, and the hardware
// cursor's place and shape, for key-script runs, the tests that compare screens and what a
// reader leaves on the terminal.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/video_hardware.h"

namespace txr {

inline constexpr unsigned displayRows = 25;
inline constexpr unsigned displayColumns = 80;

using ScreenLines = std::array<std::string, displayRows>;

// Each row of the displayed page as UTF-8 through the character set.
ScreenLines displayedText(const VideoHardware& video);
// Each row as 160 upper-case hexadecimal digits, one pair per cell's attribute.
ScreenLines displayedAttributes(const VideoHardware& video);
// Console bytes as a terminal shows them: the character set for the codes, line control kept.
std::string consoleTextAsUtf8(std::string_view text);
// The byte offset in text memory of a displayed place, from the CRT controller's start address.
inline std::uint32_t displayedOffset(const VideoHardware& video, unsigned row, unsigned column) {
  return (video.startAddress * 2U + row * displayColumns * 2U + column * 2U) % textMemoryBytes;
}
inline std::uint16_t textCellAt(const VideoHardware& video, std::uint32_t offset) {
  return static_cast<std::uint16_t>(video.textMemory[offset] | (video.textMemory[offset + 1] << 8));
}
// The cell (character code in the low byte, attribute in the high byte) at a displayed place.
inline std::uint16_t displayedCell(const VideoHardware& video, unsigned row, unsigned column) {
  return textCellAt(video, displayedOffset(video, row, column));
}
// The cells of a displayed row; a row may run on from the end of text memory to its start.
inline void copyDisplayedRow(const VideoHardware& video, unsigned row, std::span<std::uint16_t, displayColumns> cells) {
  const std::uint32_t offset = displayedOffset(video, row, 0);
  if constexpr (std::endian::native == std::endian::little) {
    // Text memory holds each cell as a little-endian word, so a row is one or two copies.
    const std::uint32_t first = std::min<std::uint32_t>(displayColumns * 2, textMemoryBytes - offset);
    std::memcpy(cells.data(), &video.textMemory[offset], first);
    std::memcpy(reinterpret_cast<std::uint8_t*>(cells.data()) + first, video.textMemory.data(), displayColumns * 2 - first);
  } else {
    for (unsigned column = 0; column < displayColumns; ++column) {
      cells[column] = textCellAt(video, (offset + column * 2) % textMemoryBytes);
    }
  }
}

enum class CursorLook : std::uint8_t { Underline, Block };

struct ShownCursor {
  unsigned row = 0;
  unsigned column = 0;
  CursorLook look = CursorLook::Underline;
  bool operator==(const ShownCursor&) const = default;
};

// The hardware cursor on the displayed screen; nothing when it is hidden or elsewhere.
std::optional<ShownCursor> displayedCursor(const VideoHardware& video);
// "cursor: row R column C underline" (or "block"), or "cursor: hidden".
std::string cursorLine(const VideoHardware& video);

}  // namespace txr
