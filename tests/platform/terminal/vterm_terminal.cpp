// libvterm set up as a UTF-8 xterm with the alternate screen.
#include "vterm_terminal.h"

#include "platform/character_set.h"

namespace txr::test {

VtermTerminal::VtermTerminal(unsigned rows, unsigned columns)
    : vterm_(vterm_new(static_cast<int>(rows), static_cast<int>(columns))) {
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // These properties cannot be read back from the cells, so they are recorded as they change.
  callbacks_.settermprop = onTermProp;
  // libvterm keeps both pointers, so the callbacks are a member and not a local, and the object
  // must not be copied or moved.
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  // Without this the emulator has no second buffer and ignores a switch to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  // libvterm needs a reset before first use. It comes after the callbacks are set, so the cursor
  // fields receive their starting values from it.
  vterm_screen_reset(screen_, 1);
}

VtermTerminal::~VtermTerminal() { vterm_free(vterm_); }

int VtermTerminal::onTermProp(VTermProp property, VTermValue* value, void* user) {
  auto* self = static_cast<VtermTerminal*>(user);
  switch (property) {
    case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = value->boolean != 0; break;
    case VTERM_PROP_ALTSCREEN: self->altScreen_ = value->boolean != 0; break;
    case VTERM_PROP_CURSORBLINK: self->cursorBlink_ = value->boolean != 0; break;
    case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = value->number; break;
    default: break;
  }
  // Tells libvterm that the property was accepted.
  return 1;
}

void VtermTerminal::feed(std::string_view bytes) {
  // The parser keeps its state between calls, so an escape sequence may be split over two feeds.
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

ShownCell VtermTerminal::cell(unsigned row, unsigned column) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{static_cast<int>(row), static_cast<int>(column)}, &raw);
  ShownCell shown;
  // A cell never written holds 0 and is read as a blank, so it looks the same as a written space.
  shown.character = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  shown.defaultForeground = VTERM_COLOR_IS_DEFAULT_FG(&raw.fg);
  shown.defaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg);
  if (VTERM_COLOR_IS_INDEXED(&raw.fg)) shown.foregroundIndex = raw.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&raw.bg)) shown.backgroundIndex = raw.bg.indexed.idx;
  // Converting to RGB overwrites the kind of colour, so it is done on copies, after the default
  // and index tests.
  VTermColor foreground = raw.fg;
  VTermColor background = raw.bg;
  vterm_screen_convert_color_to_rgb(screen_, &foreground);
  vterm_screen_convert_color_to_rgb(screen_, &background);
  shown.foreground = Rgb{foreground.rgb.red, foreground.rgb.green, foreground.rgb.blue};
  shown.background = Rgb{background.rgb.red, background.rgb.green, background.rgb.blue};
  shown.bold = raw.attrs.bold != 0;
  shown.blink = raw.attrs.blink != 0;
  shown.reverse = raw.attrs.reverse != 0;
  return shown;
}

std::string VtermTerminal::rowText(unsigned row) const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  // All columns are read and the blanks at the end then cut: "row 1" after a margin of ten gives
  // 15 characters, and an empty row gives an empty string.
  for (unsigned column = 0; column < static_cast<unsigned>(columns); ++column) appendUtf8(text, cell(row, column).character);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

VTermPos VtermTerminal::cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position;
}

std::string VtermTerminal::takeOutput() {
  std::string bytes(64, '\0');
  // Takes at most 64 bytes and shrinks to the number really read, which is 0 if the key sends
  // nothing.
  bytes.resize(vterm_output_read(vterm_, bytes.data(), bytes.size()));
  return bytes;
}

std::string VtermTerminal::keyBytes(VTermKey key, VTermModifier modifiers, bool applicationModes) {
  // The encoder follows the terminal's current modes, so they are set by feeding the sequences
  // before the key is pressed.
  feed(applicationModes ? "\x1b[?1h\x1b=" : "\x1b[?1l\x1b>");
  vterm_keyboard_key(vterm_, key, modifiers);
  return takeOutput();
}

std::string VtermTerminal::characterBytes(char32_t character, VTermModifier modifiers) {
  vterm_keyboard_unichar(vterm_, static_cast<std::uint32_t>(character), modifiers);
  return takeOutput();
}

}  // namespace txr::test
