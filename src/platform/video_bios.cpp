// Video BIOS services over the emulated VGA.
#include "platform/video_bios.h"

#include <algorithm>
#include <cstring>

#include "platform/rom_font.h"

namespace txr {
namespace {

// Carries out BIOS services purely as changes to the VideoHardware it is handed; nothing is drawn
// here. Text memory is addressed in bytes while startAddress and cursorLocation count cells, so
// page offsets are halved on the way to those registers. The cursor is held twice, per page in
// pageCursors and as a cell for the displayed page, and setCursorPosition and selectDisplayPage
// keep the two in step. Mode sets and font loads also advance the generation counter; palette,
// cursor and text changes do not.
constexpr std::uint8_t blankAttribute = 0x07;
constexpr std::uint32_t rowBytes = 160;
constexpr std::uint32_t screenRows = 25;

// The 64 colours of the EGA palette that the default DAC starts with: each component is
// two-thirds for its primary bit plus one-third for its secondary bit.
DacColour egaColour(unsigned index) {
  // Index 0x14 has bits 2 and 4 set: red gets 42 from its primary bit, green 21 from its
  // secondary, blue 0, which is brown. Both bits together give 63, the top of the DAC's range.
  auto component = [index](unsigned primary, unsigned secondary) {
    return static_cast<std::uint8_t>(((index >> primary) & 1U) * 42U + ((index >> secondary) & 1U) * 21U);
  };
  return DacColour{component(2, 5), component(1, 4), component(0, 3)};
}

// Each entry is a DAC index, not a colour. Colours 8 to 15 start at 0x38 because its three
// secondary bits add 21 to every component, so 8 is dark grey (21, 21, 21) and 15 is white (63,
// 63, 63).
constexpr std::array<std::uint8_t, 16> defaultPaletteRegisters{
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

void loadDefaultPalette(VideoHardware& video) {
  video.paletteRegisters = defaultPaletteRegisters;
  video.borderColour = 0;
  for (unsigned i = 0; i < 64; ++i) video.dac[i] = egaColour(i);
  for (unsigned i = 64; i < 256; ++i) video.dac[i] = DacColour{};
}

void scrollPageUp(VideoHardware& video, std::uint32_t pageOffset) {
  auto page = video.textMemory.begin() + pageOffset;
  // The ranges overlap, which std::copy allows because the destination starts before the source.
  std::copy(page + rowBytes, page + rowBytes * screenRows, page);
  // Only the 25th row, bytes 3840 to 3999 of the page, is blanked; the 96 bytes after it are not
  // part of the screen and stay as they are.
  for (std::uint32_t i = rowBytes * (screenRows - 1); i < rowBytes * screenRows; i += 2) {
    page[i] = ' ';
    page[i + 1] = blankAttribute;
  }
}

}  // namespace

// Doubling copies of the first cell: a mode set fills the whole text memory and every screen
// the reader composes its scroll area, thousands of cells each time.
void fillTextCells(VideoHardware& video, std::uint32_t offset, std::uint32_t cellCount, std::uint8_t character,
                   std::uint8_t attribute) {
  // Without this return the unsigned subtraction below would wrap for an offset past the end.
  if (offset >= textMemoryBytes) return;
  // Halving rounds down, so half a cell is never written: offset 32760 leaves room for 4 cells,
  // offset 32767 for none.
  const std::size_t bytes = 2 * std::min<std::size_t>(cellCount, (textMemoryBytes - offset) / 2);
  if (bytes == 0) return;
  std::uint8_t* const cells = video.textMemory.data() + offset;
  cells[0] = character;
  cells[1] = attribute;
  for (std::size_t filled = 2; filled < bytes;) {
    // At most what is already filled gets copied, so source and destination never overlap, as
    // memcpy requires. Ten cells grow as 2, 4, 8, 16 and then 20 bytes.
    const std::size_t copied = std::min(filled, bytes - filled);
    std::memcpy(cells + filled, cells, copied);
    filled += copied;
  }
}

void setVideoMode(VideoHardware& video, VideoMode mode) {
  video.mode = mode;
  // Text and graphics share the card's memory, so either mode set wipes both.
  const bool text = mode == VideoMode::Text80x25;
  fillTextCells(video, 0, textMemoryBytes / 2, text ? std::uint8_t{' '} : std::uint8_t{0},
                text ? blankAttribute : std::uint8_t{0});
  video.planes.clear();
  video.mapMask = 0x0F;
  video.startAddress = 0;
  video.presetRowScan = 0;
  video.cursorLocation = 0;
  video.screenOff = false;
  video.displayedPage = 0;
  video.pageCursors.fill(CursorPosition{});
  video.cursorShape = CursorShape{};
  std::copy_n(romFont8x16.begin(), fontBytes, video.font.begin());
  // With the flag off, the DAC, the palette registers and the border survive the mode set.
  if (video.loadDefaultPaletteOnModeSet) loadDefaultPalette(video);
  ++video.generation;
}

std::uint32_t displayPageOffset(std::uint8_t page) { return textPageBytes * (page % textPageCount); }

void selectDisplayPage(VideoHardware& video, std::uint8_t page) {
  video.displayedPage = static_cast<std::uint8_t>(page % textPageCount);
  video.startAddress = static_cast<std::uint16_t>(displayPageOffset(video.displayedPage) / 2);
  const CursorPosition cursor = video.pageCursors[video.displayedPage];
  // Row 2, column 5 on page 1 is cell 2048 + 160 + 5 = 2213.
  video.cursorLocation = static_cast<std::uint16_t>(video.startAddress + cursor.row * 80 + cursor.column);
}

void setCursorShape(VideoHardware& video, std::uint8_t startLine, std::uint8_t endLine) {
  video.cursorShape = CursorShape{startLine, endLine};
}

// Overwrites the shape, so showing the cursor again takes a setCursorShape call with the wanted
// lines.
void hideCursor(VideoHardware& video) { setCursorShape(video, 0x20, 0); }

void setCursorPosition(VideoHardware& video, std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  page = static_cast<std::uint8_t>(page % textPageCount);
  // A page that is not displayed only remembers its position; selectDisplayPage applies it later.
  video.pageCursors[page] = CursorPosition{row, column};
  if (page == video.displayedPage) {
    video.cursorLocation = static_cast<std::uint16_t>(displayPageOffset(page) / 2 + row * 80 + column);
  }
}

void setDacRegister(VideoHardware& video, std::uint8_t index, DacColour colour) {
  // Keeps the low six bits rather than clamping: 64 becomes 0, not 63.
  video.dac[index] = DacColour{static_cast<std::uint8_t>(colour.red & 63), static_cast<std::uint8_t>(colour.green & 63),
                               static_cast<std::uint8_t>(colour.blue & 63)};
}

void setDacBlock(VideoHardware& video, std::uint8_t first, std::span<const DacColour> colours) {
  // The sum is a size_t and does not wrap to register 0: ten colours from 250 on fill 250 to 255
  // and the other four are dropped.
  for (std::size_t i = 0; i < colours.size() && first + i < video.dac.size(); ++i) {
    setDacRegister(video, static_cast<std::uint8_t>(first + i), colours[i]);
  }
}

void readDacBlock(const VideoHardware& video, std::uint8_t first, std::span<DacColour> colours) {
  // Elements that would lie past register 255 keep the value the caller gave them.
  for (std::size_t i = 0; i < colours.size() && first + i < video.dac.size(); ++i) colours[i] = video.dac[first + i];
}

void setIdentityPalette(VideoHardware& video) {
  for (std::uint8_t i = 0; i < 16; ++i) video.paletteRegisters[i] = i;
  video.borderColour = 0;
}

std::span<const std::uint8_t> romFontTable(RomFontTable table) {
  if (table == RomFontTable::Font8x16) return romFont8x16;
  // The 9-dot alternate table holds no glyphs here: its list ends at once.
  static constexpr std::array<std::uint8_t, 1> emptyAlternateTable{0};
  return emptyAlternateTable;
}

void loadUserFont(VideoHardware& video, std::span<const std::uint8_t, fontBytes> glyphs) {
  std::copy(glyphs.begin(), glyphs.end(), video.font.begin());
  ++video.generation;
}

void teletypeWrite(VideoHardware& video, std::string_view text) {
  const std::uint8_t page = video.displayedPage;
  const std::uint32_t pageOffset = displayPageOffset(page);
  // Works on a copy; the closing setCursorPosition stores it and moves the hardware cursor once
  // for the whole text.
  CursorPosition cursor = video.pageCursors[page];
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '\r') {
      cursor.column = 0;
    } else if (byte == '\n') {
      // A line feed keeps the column, so a new line from the left edge needs CR as well.
      ++cursor.row;
    } else if (byte == '\b') {
      if (cursor.column > 0) --cursor.column;
    } else if (byte != 0x07) {
      // Only the character byte is stored; the cell keeps its attribute. Byte 0x07 gets past all
      // branches and leaves no trace.
      video.textMemory[pageOffset + cursor.row * rowBytes + cursor.column * 2U] = byte;
      if (++cursor.column == 80) {
        cursor.column = 0;
        ++cursor.row;
      }
    }
    // Testing for equality is enough because a character moves the cursor down by one row at most,
    // provided the page's cursor starts within the 25 rows.
    if (cursor.row == screenRows) {
      scrollPageUp(video, pageOffset);
      cursor.row = screenRows - 1;
    }
  }
  setCursorPosition(video, page, cursor.row, cursor.column);
}

}  // namespace txr
