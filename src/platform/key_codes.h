// The BIOS scan code and character of each key a backend can name, plain and with Shift,
// Ctrl or Alt held, as the enhanced keyboard read reports them on a US keyboard.
#pragma once

#include <cstdint>

#include "platform/input_devices.h"

namespace txr {

// Keys known by name rather than by the character they type. The keypad keys are those of
// the keypad with number lock off: they report their cursor functions.
enum class NamedKey : std::uint8_t {
  Up, Down, Right, Left, Home, End, Insert, Delete, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  BackTab,
  KeypadUp, KeypadDown, KeypadRight, KeypadLeft, KeypadHome, KeypadEnd, KeypadInsert, KeypadDelete,
  KeypadPageUp, KeypadPageDown, KeypadCentre, KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply,
  KeypadDivide,
  Enter, Escape, Tab, Backspace,
};

struct KeyModifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// Decodes the modifier parameter of xterm-style sequences (1 + a bit mask of Shift 1,
// Alt 2, Ctrl 4 and Meta 8, which counts as Alt); 0 and 1 mean none.
KeyModifiers modifiersFromParameter(unsigned parameter);

KeyEvent keyEventOf(NamedKey key, KeyModifiers modifiers);
// A byte the terminal sends for a key by itself: a control character, a printable one or DEL.
KeyEvent keyEventOfByte(std::uint8_t byte);
// The same byte sent with Alt held (the terminal puts an Escape before it).
KeyEvent altKeyEventOfByte(std::uint8_t byte);

}  // namespace txr
