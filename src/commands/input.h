// The reader's input and timing: one wait that merges keys and mouse buttons into key-like
// events, a poll of the same, a plain key read, clock ticks, delays and the beep.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/input_devices.h"

namespace txr {

struct Reader;

// A right click is scan code 0 with "+", each repeat of a held right button scan code 0
// with "-"; a left click is the Space key.
inline constexpr KeyEvent rightClickEvent{0x00, '+'};
inline constexpr KeyEvent rightRepeatEvent{0x00, '-'};
inline constexpr std::uint16_t beepDivisor = 0x1050;

std::optional<KeyEvent> pollEvent(Reader& reader);
// Once the input has ended for good, every wait returns at once with no event (all zero):
// the caller then returns without touching the screen, and the dispatcher leaves the command
// loop with ExitReason::InputEnded.
bool inputEnded(const Reader& reader);
KeyEvent waitEvent(Reader& reader);
KeyEvent readKey(Reader& reader);
void flushKeys(Reader& reader);
std::uint32_t readTicks(Reader& reader);
void delayTicks(Reader& reader, std::uint16_t ticks);
void beep(Reader& reader);

}  // namespace txr
