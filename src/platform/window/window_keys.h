// SDL's key and text events as the BIOS enhanced keyboard reports keys: named keys and every
// key held with Ctrl or Alt from the key events, typed characters from the text events
// through the character set, Alt+keypad entries, and the window's own keys for full screen.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input_devices.h"

namespace txr {

struct WindowKeyAction {
  enum class Kind : std::uint8_t { None, Key, ToggleFullScreen };
  Kind kind = Kind::None;
  KeyEvent key{};
  bool operator==(const WindowKeyAction&) const = default;
};

class WindowKeyTranslator {
 public:
  // A key pressed or repeating. Keys that type a character without Ctrl or Alt give nothing
  // here: their text event follows.
  WindowKeyAction keyDown(const SDL_Keysym& key);
  // A key released: the last Alt key up ends an Alt+keypad entry with its code.
  std::optional<KeyEvent> keyUp(const SDL_Keysym& key);
  // Typed text, each character the character set has as the key that types it; the text
  // of a key that keyDown has already taken whole is dropped.
  void textInput(std::string_view utf8, std::vector<KeyEvent>& out);

 private:
  bool textTaken_ = false;
  std::optional<std::uint8_t> altKeypadCode_;
};

}  // namespace txr
