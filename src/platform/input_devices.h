// The BIOS keyboard and the mouse driver, as the reader sees them.
#pragma once

#include <cstdint>

namespace txr {

// What the BIOS enhanced keyboard read returns: the key's scan code and its character
// (0, or 0xE0 for the separate cursor block, when the key has none).
struct KeyEvent {
  std::uint8_t scanCode = 0;
  std::uint8_t charCode = 0;
  bool operator==(const KeyEvent&) const = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool keyWaiting() = 0;
  // Blocks until a key arrives, or returns no key (all zero) once the input has ended.
  virtual KeyEvent readKey() = 0;
  // True once no key or click will ever come again (a headless script used up): every wait
  // then returns at once, and the reader unwinds to its end without changing the screen.
  virtual bool inputEnded() const { return false; }
};

// Button-state bits and event-mask bits as the mouse driver reports them to its callback.
inline constexpr std::uint16_t mouseLeftDown = 0x01;
inline constexpr std::uint16_t mouseRightDown = 0x02;
inline constexpr std::uint16_t mouseLeftPressed = 0x02;
inline constexpr std::uint16_t mouseLeftReleased = 0x04;
inline constexpr std::uint16_t mouseRightPressed = 0x08;
inline constexpr std::uint16_t mouseRightReleased = 0x10;

struct MouseLatches {
  std::uint16_t buttons = 0;
  std::uint16_t events = 0;
};

class MouseDriver {
 public:
  virtual ~MouseDriver() = default;
  // Resets the driver and installs the latching callback; false when there is no mouse.
  virtual bool resetAndInstallCallback() = 0;
  // Reads both latches and clears them in one step.
  virtual MouseLatches takeLatches() = 0;
  // Removes the callback again, on every way out of the program.
  virtual void removeCallback() = 0;
};

}  // namespace txr
