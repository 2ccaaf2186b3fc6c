// The displayed text screen as lines of characters and of attribute bytes, for key-script
// runs, the tests that compare screens and what a reader leaves on the terminal.
#pragma once

#include <array>
#include <cstdint>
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
// The cell (character code in the low byte, attribute in the high byte) at a displayed place.
std::uint16_t displayedCell(const VideoHardware& video, unsigned row, unsigned column);

}  // namespace txr
