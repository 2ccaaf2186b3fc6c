// The frames of one row: each waits for the retrace, looks at the input unless a stop is
// already coming, waits the speed's extra ticks and moves the scan line on. A pause blocks in
// the input layer until the event that ends it.
#include "commands/scroll_step.h"

#include <algorithm>
#include <optional>

#include "commands/input.h"
#include "core/reader.h"
#include "layout/auto_scroll.h"
#include "platform/bios_keys.h"

namespace txr {
namespace {

using Kind = ScrollStepReport::Kind;

constexpr std::uint8_t equalsKey = 0x0D;  // the key that carries "=" and "+"
constexpr std::uint8_t framesBeforePause = 3;
constexpr std::uint8_t scanLinesPerRow = 16;
constexpr std::uint16_t firstDelayedSpeed = 4;

// What handling an event leads to: nothing more, or the event that ended a pause.
struct Handled {
  std::optional<KeyEvent> next;
  bool inputEnded = false;
};

bool inMainKeyTable(const Reader& reader, std::uint8_t scanCode) {
  const auto& codes = reader.upper.mainKeys->scanCodes;
  return std::find(codes.begin(), codes.end(), scanCode) != codes.end();
}

// Speeds 0 to 2 move by 8, 4 or 2 scan lines from a multiple of that step, the others by one.
std::uint8_t nextScanLine(std::uint8_t scanLine, std::uint16_t speed) {
  const unsigned step = speed < 3 ? 8U >> speed : 1U;
  return static_cast<std::uint8_t>((scanLine & ~(step - 1)) + step);
}

// Keys typed ahead are dropped, and the event that ends the pause is handled next.
Handled pause(Reader& reader) {
  reader.layout.autoScroll.scrollPaused = true;
  flushKeys(reader);
  const KeyEvent event = waitEvent(reader);
  if (inputEnded(reader)) return {std::nullopt, true};
  return {event, false};
}

Handled handleEvent(Reader& reader, KeyEvent event) {
  AutoScrollState& scroll = reader.layout.autoScroll;
  std::uint16_t& speed = reader.settings.scrollSpeed;
  const bool justResumed = scroll.framesSinceStart < framesBeforePause;
  if (event.scanCode == keys::space.scanCode) {
    if (scroll.scrollPaused) {
      scroll.scrollPaused = false;
      scroll.framesSinceStart = 0;
    } else if (!justResumed) {
      return pause(reader);
    }
    flushKeys(reader);
    return {};
  }
  const bool wasPaused = scroll.scrollPaused;
  scroll.scrollPaused = false;
  if (event.charCode == '-') {
    speed = std::min<std::uint16_t>(speed + 1, maxScrollSpeed);
    reader.input.loadedScrollSpeed = 0;
  } else if (event.charCode == '+' || event.scanCode == equalsKey) {
    speed = speed > 0 ? speed - 1 : 0;
    reader.input.loadedScrollSpeed = 0;
  } else if (inMainKeyTable(reader, event.scanCode)) {
    // The row finishes at the fastest speed before the command runs.
    scroll.stopKey = event.scanCode;
    scroll.savedScrollSpeed = speed;
    speed = 0;
  } else {
    beep(reader);
    if (wasPaused && !justResumed) return pause(reader);
    return {};
  }
  flushKeys(reader);
  return {};
}

}  // namespace

ScrollStepReport scrollStep(Reader& reader) {
  AutoScrollState& scroll = reader.layout.autoScroll;
  std::uint16_t& speed = reader.settings.scrollSpeed;
  while (true) {
    setScrollRegisters(reader);
    if (inputEnded(reader)) return {Kind::InputEnded};
    scroll.framesSinceStart = std::min<std::uint8_t>(scroll.framesSinceStart + 1, framesBeforePause);
    if (scroll.stopKey == 0) {
      std::optional<KeyEvent> event = pollEvent(reader);
      while (event) {
        const Handled handled = handleEvent(reader, *event);
        if (handled.inputEnded) return {Kind::InputEnded};
        event = handled.next;
      }
    }
    if (speed >= firstDelayedSpeed) delayTicks(reader, SpeedDelayTable[speed - firstDelayedSpeed]);
    scroll.scanLine = nextScanLine(scroll.scanLine, speed);
    if (scroll.scanLine < scanLinesPerRow) continue;
    scroll.scanLine = 0;
    if (reader.layout.positioning.endOfBook) {
      // A command key pressed for this row is dropped: the end waits for a key of its own.
      if (scroll.stopKey != 0) speed = scroll.savedScrollSpeed;
      scroll.stopKey = stopAndWait;
    } else if (scroll.stopKey != 0) {
      speed = scroll.savedScrollSpeed;
    } else {
      return {Kind::RowDone};
    }
    relocateScreen(reader);
    const std::uint8_t stopKey = scroll.stopKey;
    scroll.stopKey = 0;
    return {Kind::Stopped, stopKey};
  }
}

}  // namespace txr
