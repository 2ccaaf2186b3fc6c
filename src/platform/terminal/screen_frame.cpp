// Text mode reads cells from the CRT controller's start address; graphics mode and a screen
// switched off show black cells.
#include "platform/terminal/screen_frame.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/character_set.h"
#include "platform/screen_text.h"

namespace txr {
namespace {

// Builds the grid of cells for the whole terminal from the emulated video hardware, or a notice
// when the terminal is too small. composeFrame sizes the frame and fills the surroundings, then
// lets composeText fill the middle and place the cursor, so the text step relies on a frame that
// is already sized. Colours go from an attribute's index through a palette register to the DAC,
// and are worked out once per frame rather than per cell. The snapshot copies the hardware state
// that a frame depends on, for comparing with an earlier one.
Rgb dacColourOfIndex(const VideoHardware& video, unsigned index) {
  return rgbOfDac(video.dac[video.paletteRegisters[index & 15] & 63]);
}

FrameCursor cursorOf(const VideoHardware& video, unsigned top, unsigned left) {
  FrameCursor cursor;
  const std::optional<ShownCursor> shown = displayedCursor(video);
  if (!shown) return cursor;
  cursor.visible = true;
  cursor.row = top + shown->row;
  cursor.column = left + shown->column;
  cursor.style = shown->look == CursorLook::Block ? CursorStyle::Block : CursorStyle::Underline;
  return cursor;
}

// A blank in the attribute's colours, not plain, so it counts as part of the reader's screen.
// Attribute 9Eh gives foreground 14, background 1 and blink, as bit 7 is kept out of the
// background index.
Cell blankOfAttribute(const AttributeColours& colours, std::uint8_t attribute) {
  return Cell{U' ', colours[attribute & 0x0F], colours[(attribute >> 4) & 0x07], (attribute & 0x80) != 0, false};
}

void composeText(const VideoHardware& video, unsigned top, unsigned left, Frame& frame) {
  // The look of each attribute once per frame and the character of each code once, rather
  // than once per cell.
  static const std::array<char32_t, 256> characters = [] {
    std::array<char32_t, 256> table{};
    for (unsigned code = 0; code < table.size(); ++code) table[code] = unicodeOfCode(static_cast<std::uint8_t>(code));
    return table;
  }();
  // Unlike the character table, which is fixed and built on the first call, the looks depend on
  // the palette and DAC and so are rebuilt for each frame.
  const AttributeColours colours = attributeColours(video);
  std::array<CellLook, 256> looks;
  for (unsigned attribute = 0; attribute < looks.size(); ++attribute) {
    looks[attribute] = lookOf(blankOfAttribute(colours, static_cast<std::uint8_t>(attribute)));
  }
  std::array<std::uint16_t, displayColumns> shown{};
  for (unsigned row = 0; row < displayRows; ++row) {
    copyDisplayedRow(video, row, shown);
    // The row is written through a plain pointer, so the frame must have at least displayColumns
    // cells from `left` on.
    Cell* cells = &frame.at(top + row, left);
    for (unsigned column = 0; column < displayColumns; ++column) {
      // The low byte is the character code and the high byte the attribute: 1E41h takes character
      // 41h and look 1Eh.
      setCell(cells[column], characters[shown[column] & 0xFF], looks[shown[column] >> 8]);
    }
  }
  frame.cursor = cursorOf(video, top, left);
}

}  // namespace

void Frame::reset(unsigned newWidth, unsigned newHeight) {
  width = newWidth;
  height = newHeight;
  cells.assign(static_cast<std::size_t>(newWidth) * newHeight, Cell{});
  cursor = FrameCursor{};
}

AttributeColours attributeColours(const VideoHardware& video) {
  AttributeColours colours{};
  for (unsigned index = 0; index < colours.size(); ++index) colours[index] = dacColourOfIndex(video, index);
  return colours;
}

Cell cellOfCharacter(const AttributeColours& colours, std::uint8_t character, std::uint8_t attribute) {
  Cell cell = blankOfAttribute(colours, attribute);
  cell.character = unicodeOfCode(character);
  return cell;
}

// Looks up all 16 colours for a single cell; a caller with many cells does better to fetch them
// once and use the overload above.
Cell cellOfCharacter(const VideoHardware& video, std::uint8_t character, std::uint8_t attribute) {
  return cellOfCharacter(attributeColours(video), character, attribute);
}

// The terminal must be at least as large as the screen, since the unsigned subtractions for the
// margins would wrap below that. At 100 x 30 the screen starts at row 2, column 10, leaving three
// blank rows below it and ten columns on each side.
void composeFrame(const VideoHardware& video, unsigned terminalWidth, unsigned terminalHeight, Frame& frame) {
  const Cell black{U' ', {}, {}, false, false};
  if (video.mode == VideoMode::Graphics640x480 && !video.screenOff) {
    // The whole terminal, as the picture's screen is black around it.
    frame.reset(terminalWidth, terminalHeight);
    std::fill(frame.cells.begin(), frame.cells.end(), black);
    return;
  }
  // Each cell is written once: the terminal's own blanks around the screen, then the screen.
  frame.width = terminalWidth;
  frame.height = terminalHeight;
  // Resizing keeps the old cells, so the fills below and composeText must between them cover the
  // whole grid, or parts of the last frame would remain.
  frame.cells.resize(static_cast<std::size_t>(terminalWidth) * terminalHeight);
  frame.cursor = FrameCursor{};
  const unsigned top = (terminalHeight - displayRows) / 2;
  const unsigned left = (terminalWidth - displayColumns) / 2;
  const auto rowStart = [&](unsigned row) { return frame.cells.begin() + static_cast<std::ptrdiff_t>(row * terminalWidth); };
  std::fill(rowStart(0), rowStart(top), Cell{});
  std::fill(rowStart(top + displayRows), frame.cells.end(), Cell{});
  for (unsigned row = top; row < top + displayRows; ++row) {
    std::fill_n(rowStart(row), left, Cell{});
    std::fill(rowStart(row) + left + displayColumns, rowStart(row + 1), Cell{});
    // The cursor was reset above and composeText is skipped, so a screen switched off shows none.
    if (video.screenOff) std::fill_n(rowStart(row) + left, displayColumns, black);
  }
  if (!video.screenOff) composeText(video, top, left, frame);
}

void takeDisplaySnapshot(const VideoHardware& video, DisplaySnapshot& snapshot) {
  snapshot.mode = video.mode;
  snapshot.screenOff = video.screenOff;
  snapshot.paletteRegisters = video.paletteRegisters;
  snapshot.dac = video.dac;
  // Emptied in both modes, so that a text snapshot never carries planes left from graphics mode;
  // the buffer's capacity stays for the next filling.
  snapshot.planes.clear();
  if (video.mode == VideoMode::Graphics640x480) {
    for (const auto& plane : video.planes) snapshot.planes.insert(snapshot.planes.end(), plane.begin(), plane.end());
    return;
  }
  snapshot.cursorStartLine = video.cursorShape.startLine;
  snapshot.cursorEndLine = video.cursorShape.endLine;
  snapshot.cursorLocation = video.cursorLocation;
  snapshot.startAddress = video.startAddress;
  for (unsigned row = 0; row < displayRows; ++row) {
    copyDisplayedRow(video, row, std::span(snapshot.cells).subspan(row * displayColumns).first<displayColumns>());
  }
}

std::string sizeNotice(unsigned terminalWidth, unsigned terminalHeight) {
  return "The reader needs a terminal of at least " + std::to_string(displayColumns) + " x " +
         std::to_string(displayRows) + " cells; this one has " + std::to_string(terminalWidth) + " x " +
         std::to_string(terminalHeight) + ".";
}

void composeSizeNotice(unsigned terminalWidth, unsigned terminalHeight, Frame& frame) {
  frame.reset(terminalWidth, terminalHeight);
  // Without columns there is nowhere to write, so the frame stays empty.
  if (terminalWidth == 0) return;
  const std::string notice = sizeNotice(terminalWidth, terminalHeight);
  std::string_view rest = notice;
  for (unsigned row = 0; row < terminalHeight && !rest.empty(); ++row) {
    std::size_t length = std::min<std::size_t>(rest.size(), terminalWidth);
    // A word that does not fit goes to the next row, unless it is longer than a row.
    if (length < rest.size() && rest[length] != ' ') {
      const std::size_t blank = rest.substr(0, length).rfind(' ');
      if (blank != std::string_view::npos) length = blank;
    }
    for (unsigned column = 0; column < length; ++column) {
      frame.at(row, column).character = static_cast<unsigned char>(rest[column]);
    }
    // Dropping the blanks at the break also ensures that no row starts with one, so a cut at a
    // blank always leaves at least one character and the loop moves on.
    rest.remove_prefix(length);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
}

}  // namespace txr
