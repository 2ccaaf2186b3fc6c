// The visible rows are only ever moved while they are not shown, or through a scratch screen,
// so no frame shows a row half copied. Nothing runs between the retrace wait and the register
// writes: the backend takes in input only inside its waits.
#include "layout/auto_scroll.h"

#include <algorithm>

#include "core/reader.h"
#include "layout/screen_model.h"

namespace txr {
namespace {

constexpr std::uint16_t screenBytes = screenRows * rowBytes;
constexpr std::uint16_t scratchScreen = 20000;
// Up to here the rows shown overlap rows 0 to 24 and must go through the scratch screen.
constexpr std::uint16_t lastOverlappingStart = 4160;

void copyScreen(Reader& reader, std::uint32_t from, std::uint32_t to) {
  auto& memory = reader.platform.video.textMemory;
  const std::uint32_t page = reader.layout.screen.drawPage;
  if (page + std::max(from, to) + screenBytes > textMemoryBytes) return;
  std::copy_n(memory.begin() + page + from, screenBytes, memory.begin() + page + to);
}

void showFrom(Reader& reader, std::uint16_t displayStart) {
  AutoScrollState& scroll = reader.layout.autoScroll;
  scroll.displayStart = displayStart;
  scroll.cursorHideOffset = static_cast<std::uint16_t>(displayStart + hiddenCursorOffset);
}

// The rows visible once the row below the screen has scrolled in.
std::uint32_t rowsNowVisible(const AutoScrollState& scroll) { return scroll.displayStart + rowBytes; }

}  // namespace

CommandOutcome startAutoScroll(Reader& reader, KeyEvent) {
  if (reader.layout.positioning.endOfBook) return CommandOutcome::stay();
  reader.input.loadedScrollSpeed = 0;
  reader.commands.readerMode = ReaderMode::AutoScroll;
  reader.layout.screen.rowsOnScreen = screenRows;
  shiftLineStarts(reader);
  return CommandOutcome::resume();
}

void setScrollRegisters(Reader& reader) {
  reader.platform.clock.waitForRetrace();
  const AutoScrollState& scroll = reader.layout.autoScroll;
  VideoHardware& video = reader.platform.video;
  video.presetRowScan = scroll.scanLine;
  video.startAddress = scroll.displayStart / 2;
  video.cursorLocation = scroll.cursorHideOffset / 2;
}

void advanceScrollArea(Reader& reader) {
  ScreenState& screen = reader.layout.screen;
  AutoScrollState& scroll = reader.layout.autoScroll;
  if (screen.rowsOnScreen < scrollAreaRows - 1) {
    ++screen.rowsOnScreen;
    showFrom(reader, static_cast<std::uint16_t>(scroll.displayStart + rowBytes));
  } else {
    copyScreen(reader, rowsNowVisible(scroll), 0);
    screen.rowsOnScreen = screenRows;
    showFrom(reader, 0);
  }
  shiftLineStarts(reader);
}

void relocateScreen(Reader& reader) {
  AutoScrollState& scroll = reader.layout.autoScroll;
  if (scroll.displayStart > lastOverlappingStart) {
    copyScreen(reader, rowsNowVisible(scroll), 0);
  } else {
    copyScreen(reader, rowsNowVisible(scroll), scratchScreen);
    showFrom(reader, scratchScreen);
    setScrollRegisters(reader);
    copyScreen(reader, scratchScreen, 0);
  }
  reader.layout.screen.rowsOnScreen = screenRows;
  showFrom(reader, 0);
  setScrollRegisters(reader);
}

}  // namespace txr
