// One picture of the whole terminal as plain data: a grid of cells, each a character with
// its colours and blink, and the cursor. The backend builds the next frame from the emulated
// VGA and writes only what differs from the frame shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/colours.h"
#include "platform/video_hardware.h"

namespace txr {

struct Cell {
  char32_t character = U' ';
  Rgb foreground{};
  Rgb background{};
  bool blink = false;
  bool plain = true;  // in the terminal's own colours, outside the reader's screen
  bool operator==(const Cell&) const = default;
};

// A cell's look (its colours, blink and whether it is plain) as one number: the bytes after
// its character, compared and stored at once.
using CellLook = std::uint64_t;
static_assert(offsetof(Cell, foreground) == sizeof(char32_t) && sizeof(Cell) == sizeof(char32_t) + sizeof(CellLook));
inline CellLook lookOf(const Cell& cell) {
  CellLook look = 0;
  std::memcpy(&look, reinterpret_cast<const unsigned char*>(&cell) + offsetof(Cell, foreground), sizeof look);
  return look;
}
inline void setCell(Cell& cell, char32_t character, CellLook look) {
  cell.character = character;
  std::memcpy(reinterpret_cast<unsigned char*>(&cell) + offsetof(Cell, foreground), &look, sizeof look);
}

enum class CursorStyle : std::uint8_t { Underline, Block };

struct FrameCursor {
  bool visible = false;
  unsigned row = 0;
  unsigned column = 0;
  CursorStyle style = CursorStyle::Underline;
  bool operator==(const FrameCursor&) const = default;
};

struct Frame {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<Cell> cells;
  FrameCursor cursor{};

  void reset(unsigned newWidth, unsigned newHeight);
  Cell& at(unsigned row, unsigned column) { return cells[row * width + column]; }
  const Cell& at(unsigned row, unsigned column) const { return cells[row * width + column]; }
};

// The cell that shows a text-mode character and attribute: foreground index in the low
// nibble, background in bits 4 to 6, blink in bit 7, each index through its palette
// register to the DAC.
Cell cellOfCharacter(const VideoHardware& video, std::uint8_t character, std::uint8_t attribute);
// The same from the 16 attribute colours, each palette register's DAC colour.
using AttributeColours = std::array<Rgb, 16>;
AttributeColours attributeColours(const VideoHardware& video);
Cell cellOfCharacter(const AttributeColours& colours, std::uint8_t character, std::uint8_t attribute);

// The displayed screen centred in a terminal of the given size, which must hold 80 x 25:
// the CRT controller's 25 rows of text, or in graphics mode black cells, over which the
// backend draws the picture itself.
void composeFrame(const VideoHardware& video, unsigned terminalWidth, unsigned terminalHeight, Frame& frame);

// Everything a frame is composed from, so that a frame is composed again only when some of it
// changed: the displayed cells and cursor in text mode, the planes in graphics mode, and the
// palette and DAC in both.
struct DisplaySnapshot {
  VideoMode mode = VideoMode::Text80x25;
  bool screenOff = false;
  std::array<std::uint8_t, 16> paletteRegisters{};
  std::array<DacColour, 256> dac{};
  std::uint8_t cursorStartLine = 0;
  std::uint8_t cursorEndLine = 0;
  std::uint16_t cursorLocation = 0;
  std::uint16_t startAddress = 0;
  std::array<std::uint16_t, 80 * 25> cells{};
  std::vector<std::uint8_t> planes;
  bool operator==(const DisplaySnapshot&) const = default;
};

void takeDisplaySnapshot(const VideoHardware& video, DisplaySnapshot& snapshot);

// What a terminal of that size lacks: "The reader needs a terminal of at least 80 x 25 cells;
// this one has 60 x 20."
std::string sizeNotice(unsigned terminalWidth, unsigned terminalHeight);
// A terminal too small for the screen shows the notice instead, broken into lines at blanks.
void composeSizeNotice(unsigned terminalWidth, unsigned terminalHeight, Frame& frame);

}  // namespace txr
