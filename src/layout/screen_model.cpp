// Block copies of whole cells into text memory, bounded by the memory's end.
#include "layout/screen_model.h"

#include <algorithm>

#include "core/reader.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

// A cell is two bytes, the low half first and the high half after it. A cell with only its first
// byte inside the memory is dropped whole.
void storeCell(VideoHardware& video, std::uint32_t offset, ScreenCell cell) {
  if (offset + 1 >= textMemoryBytes) return;
  video.textMemory[offset] = static_cast<std::uint8_t>(cell & 0xFF);
  video.textMemory[offset + 1] = static_cast<std::uint8_t>(cell >> 8);
}

void fillCells(VideoHardware& video, std::uint32_t offset, std::uint32_t count, ScreenCell cell) {
  fillTextCells(video, offset, count, static_cast<std::uint8_t>(cell & 0xFF), static_cast<std::uint8_t>(cell >> 8));
}

}  // namespace

void writeRow(VideoHardware& video, std::uint32_t page, const RowDescriptor& descriptor) {
  // A row is 160 bytes and a cell two, so row 3, column 5 starts 3 * 160 + 5 * 2 = 490 bytes into
  // the page.
  const std::uint32_t start = page + descriptor.row * rowBytes + descriptor.column * 2U;
  // Capping the count at the fill width keeps the blank count below from going negative: 100 cells
  // in a width of 80 give 80 copied and none blanked.
  const std::uint16_t count = std::min(descriptor.cellCount, descriptor.fillWidth);
  for (std::uint16_t i = 0; i < count; ++i) storeCell(video, start + 2U * i, descriptor.source[i]);
  fillCells(video, start + 2U * count, descriptor.fillWidth - count, blankCell);
}

void putTextRow(Reader& reader, std::span<const ScreenCell> cells, std::uint16_t cellCount) {
  ScreenState& screen = reader.layout.screen;
  const ComposerState& composer = reader.layout.composer;
  RowDescriptor descriptor;
  descriptor.fillWidth = static_cast<std::uint16_t>(composer.textWidth);
  descriptor.row = screen.rowsOnScreen;
  descriptor.column = static_cast<std::uint16_t>(composer.textStart);
  descriptor.cellCount = static_cast<std::uint16_t>(std::min<std::size_t>(cellCount, cells.size()));
  descriptor.source = cells.data();
  // This path leaves rowsOnScreen as it is, while the one below advances it.
  if (reader.commands.readerMode == ReaderMode::AutoScroll) {
    writeRowAt(reader, descriptor);
    return;
  }
  writeRow(reader.platform.video, screen.drawPage, descriptor);
  ++screen.rowsOnScreen;
}

// The descriptor is a copy, so setting its row does not reach the caller. Rows past the scrolling
// area are dropped.
void writeRowAt(Reader& reader, RowDescriptor descriptor) {
  const ScreenState& screen = reader.layout.screen;
  if (screen.rowsOnScreen >= scrollAreaRows) return;
  descriptor.row = screen.rowsOnScreen;
  writeRow(reader.platform.video, screen.drawPage, descriptor);
}

// The loop ends only because putTextRow advances rowsOnScreen, so it must not be called in
// AutoScroll mode.
void blankRemainingRows(Reader& reader) {
  while (reader.layout.screen.rowsOnScreen < screenRows) putTextRow(reader, {}, 0);
}

void scrollScreenUp(Reader& reader) {
  auto& memory = reader.platform.video.textMemory;
  const auto page = memory.begin() + reader.layout.screen.drawPage;
  // Copying forward suits this overlap, as the destination lies before the source. The bottom row
  // keeps its old cells until it is written again.
  std::copy(page + rowBytes, page + rowBytes * screenRows, page);
}

void shiftLineStarts(Reader& reader) {
  auto& lineStarts = reader.layout.screen.lineStarts;
  // Entry 0 becomes the start of the new top row, and the last entry stays doubled until it is
  // replaced.
  std::copy(lineStarts.begin() + 1, lineStarts.end(), lineStarts.begin());
}

void clearScrollArea(Reader& reader, ScreenCell cell) {
  fillCells(reader.platform.video, reader.layout.screen.drawPage, scrollAreaRows * screenColumns, cell);
}

void clearBelowScreen(Reader& reader) {
  fillCells(reader.platform.video, reader.layout.screen.drawPage + screenRows * rowBytes,
            (scrollAreaRows - screenRows) * screenColumns, blankCell);
}

}  // namespace txr
