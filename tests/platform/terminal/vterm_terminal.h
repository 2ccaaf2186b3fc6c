// A terminal emulator in the test process (libvterm): the renderer's output is fed into it and
// its cells read back, and its keyboard encoder makes the bytes an xterm sends for a key.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/colours.h"

namespace txr::test {

struct ShownCell {
  char32_t character = U' ';
  Rgb foreground{};
  Rgb background{};
  std::optional<std::uint8_t> foregroundIndex;  // when the terminal was given a colour number
  std::optional<std::uint8_t> backgroundIndex;
  bool defaultForeground = false;
  bool defaultBackground = false;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

class VtermTerminal {
 public:
  VtermTerminal(unsigned rows, unsigned columns);
  ~VtermTerminal();
  VtermTerminal(const VtermTerminal&) = delete;
  VtermTerminal& operator=(const VtermTerminal&) = delete;

  void feed(std::string_view bytes);
  ShownCell cell(unsigned row, unsigned column) const;
  std::string rowText(unsigned row) const;  // UTF-8, trailing blanks removed
  VTermPos cursor() const;
  bool cursorVisible() const { return cursorVisible_; }
  bool altScreen() const { return altScreen_; }
  int cursorShape() const { return cursorShape_; }
  bool cursorBlinks() const { return cursorBlink_; }

  // What the emulated xterm sends for a key; `applicationModes` switches cursor keys and
  // keypad to their application forms first.
  std::string keyBytes(VTermKey key, VTermModifier modifiers, bool applicationModes);
  std::string characterBytes(char32_t character, VTermModifier modifiers);

 private:
  static int onTermProp(VTermProp property, VTermValue* value, void* user);
  std::string takeOutput();

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  bool cursorBlink_ = false;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
};

}  // namespace txr::test
