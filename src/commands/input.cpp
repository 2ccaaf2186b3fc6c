// Mouse events accumulate in the driver's latches between polls; a held right button
// repeats after more than five ticks. Waiting blocks in the platform, never spins.
#include "commands/input.h"

#include "core/reader.h"
#include "platform/bios_keys.h"

namespace txr {
namespace {

constexpr std::uint32_t holdRepeatTicks = 5;  // a repeat comes once more than this has passed

// A key ends a hold with its repeats: were the repeated flag kept, the release of the next
// short right click would be taken for the end of a repeating hold, and the click lost.
std::optional<KeyEvent> pollKeyboard(Reader& reader) {
  if (!reader.platform.keyboard.keyWaiting()) return std::nullopt;
  reader.input.rightHeld = false;
  reader.input.rightRepeated = false;
  return reader.platform.keyboard.readKey();
}

}  // namespace

std::optional<KeyEvent> pollEvent(Reader& reader) {
  InputState& input = reader.input;
  MouseDriver& mouse = reader.platform.mouse;
  if (input.rightHeld) {
    const MouseLatches latches = mouse.takeLatches();
    if (latches.events & mouseRightReleased) {
      input.rightHeld = false;
      if (input.rightRepeated) {
        input.rightRepeated = false;
        return pollKeyboard(reader);
      }
      return rightClickEvent;
    }
    const std::uint32_t now = readTicks(reader);
    if (now - input.holdTickStamp > holdRepeatTicks) {
      input.holdTickStamp = now;
      input.rightRepeated = true;
      return rightRepeatEvent;
    }
    return pollKeyboard(reader);
  }
  const MouseLatches latches = mouse.takeLatches();
  if (latches.events != 0) {
    if (latches.buttons & mouseLeftDown) {
      if (input.loadedScrollSpeed == 99) reader.settings.scrollSpeed = 1;
      return KeyEvent{keys::space.scanCode, static_cast<std::uint8_t>(latches.events & 0xFF)};
    }
    if ((latches.buttons & mouseRightDown) == 0) return std::nullopt;  // only releases were seen
    if (latches.events & mouseRightReleased) return rightClickEvent;
    input.rightHeld = true;
    input.holdTickStamp = readTicks(reader);
  }
  return pollKeyboard(reader);
}

bool inputEnded(const Reader& reader) { return reader.platform.keyboard.inputEnded(); }

KeyEvent waitEvent(Reader& reader) {
  while (true) {
    if (const auto event = pollEvent(reader)) return *event;
    if (inputEnded(reader)) return KeyEvent{};
    const bool holding = reader.input.rightHeld;
    reader.platform.clock.waitForInput(holding, reader.input.holdTickStamp + holdRepeatTicks + 1);
  }
}

KeyEvent readKey(Reader& reader) { return reader.platform.keyboard.readKey(); }

void flushKeys(Reader& reader) {
  while (reader.platform.keyboard.keyWaiting()) reader.platform.keyboard.readKey();
}

std::uint32_t readTicks(Reader& reader) { return reader.platform.clock.readTicks(); }

void delayTicks(Reader& reader, std::uint16_t ticks) {
  const std::uint32_t start = readTicks(reader) & 0xFFFF;
  const std::uint32_t target = start + ticks;
  while (true) {
    const std::uint32_t now = readTicks(reader);
    std::uint32_t current = now & 0xFFFF;
    if (current < start) current += 0x10000;
    if (target <= current) return;
    reader.platform.clock.waitForTicks(now, target - current);
  }
}

void beep(Reader& reader) {
  reader.platform.speaker.startTone(beepDivisor);
  delayTicks(reader, 5);
  reader.platform.speaker.stopTone();
}

}  // namespace txr
