// The closing screen goes into the terminal's scrollback like any program's output.
#include "platform/terminal/shell_output.h"

#include <array>
#include <cstdio>
#include <vector>

#include "platform/character_set.h"
#include "platform/screen_text.h"
#include "platform/terminal/screen_frame.h"

namespace txr {
namespace {

// Turns the displayed text rows and the screen's two basic colours into bytes for the terminal's
// normal screen. Both functions read the emulated hardware as it stands at the call, so they must
// run while it still holds the closing screen and its palette.
constexpr std::uint8_t shellAttribute = 0x07;

// Passes the index as an attribute, whose low nibble is the foreground, so only 0 to 15 name
// distinct colours.
Rgb colourOfIndex(const VideoHardware& video, unsigned index) { return cellOfCharacter(video, ' ', static_cast<std::uint8_t>(index)).foreground; }

// The format must take exactly three numbers and its result fit 31 characters; the longest used
// here, OSC 10 or 11, makes 19.
std::string hexColour(Rgb colour, const char* format) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), format, colour.red, colour.green, colour.blue);
  return text.data();
}

}  // namespace

std::string shellRowsText(const VideoHardware& video, unsigned lastRow, const RenderStyle& style) {
  std::string out;
  std::vector<Cell> cells(displayColumns);
  // A `lastRow` beyond the screen stops at the last displayed row.
  for (unsigned row = 0; row <= lastRow && row < displayRows; ++row) {
    for (unsigned column = 0; column < displayColumns; ++column) {
      const std::uint16_t value = displayedCell(video, row, column);
      const auto character = static_cast<std::uint8_t>(value & 0xFF);
      const auto attribute = static_cast<std::uint8_t>(value >> 8);
      cells[column] = attribute == shellAttribute ? Cell{unicodeOfCode(character)} : cellOfCharacter(video, character, attribute);
    }
    appendCellsInline(cells, style, out);
    if (row < lastRow) out += "\r\n";
  }
  return out;
}

std::string defaultColoursSequence(const VideoHardware& video, bool linuxConsole) {
  const Rgb text = colourOfIndex(video, shellAttribute & 0x0F);
  const Rgb background = colourOfIndex(video, 0);
  if (linuxConsole) {
    // The console's palette entries 7 and 0 are its default text and background.
    return hexColour(text, "\x1b]P7%02x%02x%02x") + hexColour(background, "\x1b]P0%02x%02x%02x");
  }
  return hexColour(text, "\x1b]10;rgb:%02x/%02x/%02x\x1b\\") + hexColour(background, "\x1b]11;rgb:%02x/%02x/%02x\x1b\\");
}

}  // namespace txr
