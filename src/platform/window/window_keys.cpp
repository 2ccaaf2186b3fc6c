// Named keys go by their place on the keyboard (SDL's scan codes), typewriter keys by the
// character the layout gives them, as the terminal reader sees them.
#include "platform/window/window_keys.h"

#include <array>
#include <utility>

#include "platform/bios_keys.h"
#include "platform/character_set.h"
#include "platform/key_codes.h"

namespace txr {
namespace {

// Sorts SDL's keyboard events into key events for the reader and the full screen switch. A key
// press is tried first as a window key, then as an Alt+keypad digit, then against this table, and
// last by its layout character. Plain characters are left to the text event, and a flag set on
// each press tells the text handler whether that press has already been used. Alt+keypad digits
// gather over several presses until Alt is released, so the three handlers must see events in the
// order they arrive.
constexpr std::array<std::pair<SDL_Scancode, NamedKey>, 43> namedKeys{{
    {SDL_SCANCODE_UP, NamedKey::Up},
    {SDL_SCANCODE_DOWN, NamedKey::Down},
    {SDL_SCANCODE_RIGHT, NamedKey::Right},
    {SDL_SCANCODE_LEFT, NamedKey::Left},
    {SDL_SCANCODE_HOME, NamedKey::Home},
    {SDL_SCANCODE_END, NamedKey::End},
    {SDL_SCANCODE_INSERT, NamedKey::Insert},
    {SDL_SCANCODE_DELETE, NamedKey::Delete},
    {SDL_SCANCODE_PAGEUP, NamedKey::PageUp},
    {SDL_SCANCODE_PAGEDOWN, NamedKey::PageDown},
    {SDL_SCANCODE_F1, NamedKey::F1},
    {SDL_SCANCODE_F2, NamedKey::F2},
    {SDL_SCANCODE_F3, NamedKey::F3},
    {SDL_SCANCODE_F4, NamedKey::F4},
    {SDL_SCANCODE_F5, NamedKey::F5},
    {SDL_SCANCODE_F6, NamedKey::F6},
    {SDL_SCANCODE_F7, NamedKey::F7},
    {SDL_SCANCODE_F8, NamedKey::F8},
    {SDL_SCANCODE_F9, NamedKey::F9},
    {SDL_SCANCODE_F10, NamedKey::F10},
    {SDL_SCANCODE_F11, NamedKey::F11},
    {SDL_SCANCODE_F12, NamedKey::F12},
    {SDL_SCANCODE_KP_8, NamedKey::KeypadUp},
    {SDL_SCANCODE_KP_2, NamedKey::KeypadDown},
    {SDL_SCANCODE_KP_6, NamedKey::KeypadRight},
    {SDL_SCANCODE_KP_4, NamedKey::KeypadLeft},
    {SDL_SCANCODE_KP_7, NamedKey::KeypadHome},
    {SDL_SCANCODE_KP_1, NamedKey::KeypadEnd},
    {SDL_SCANCODE_KP_0, NamedKey::KeypadInsert},
    {SDL_SCANCODE_KP_PERIOD, NamedKey::KeypadDelete},
    {SDL_SCANCODE_KP_9, NamedKey::KeypadPageUp},
    {SDL_SCANCODE_KP_3, NamedKey::KeypadPageDown},
    {SDL_SCANCODE_KP_5, NamedKey::KeypadCentre},
    {SDL_SCANCODE_KP_ENTER, NamedKey::KeypadEnter},
    {SDL_SCANCODE_KP_PLUS, NamedKey::KeypadPlus},
    {SDL_SCANCODE_KP_MINUS, NamedKey::KeypadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, NamedKey::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, NamedKey::KeypadDivide},
    {SDL_SCANCODE_RETURN, NamedKey::Enter},
    {SDL_SCANCODE_RETURN2, NamedKey::Enter},
    {SDL_SCANCODE_ESCAPE, NamedKey::Escape},
    {SDL_SCANCODE_TAB, NamedKey::Tab},
    {SDL_SCANCODE_BACKSPACE, NamedKey::Backspace},
}};

std::optional<NamedKey> namedKeyAt(SDL_Scancode scancode) {
  for (const auto& [code, key] : namedKeys) {
    if (code == scancode) return key;
  }
  return std::nullopt;
}

// The keypad keys that number lock turns into digits, and the digit each one types.
std::optional<unsigned> keypadDigit(SDL_Scancode scancode) {
  // SDL numbers the keypad 1 to 9 in a row and puts 0 after 9, so 0 needs its own test.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return scancode - SDL_SCANCODE_KP_1 + 1U;
  if (scancode == SDL_SCANCODE_KP_0) return 0U;
  return std::nullopt;
}

// The period changes with number lock but is no digit, so it cannot join an Alt+keypad entry.
bool numberLockKey(SDL_Scancode scancode) { return keypadDigit(scancode) || scancode == SDL_SCANCODE_KP_PERIOD; }

bool isEnter(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_RETURN2 || scancode == SDL_SCANCODE_KP_ENTER;
}

// With Ctrl, the letters give 1 to 26 and \ ] 6 - the codes above; the other typewriter
// keys give nothing on the PC.
std::optional<std::uint8_t> controlCharacter(SDL_Keycode symbol) {
  // SDL's key symbols ignore Shift, so letters arrive in lower case: Ctrl+C and Ctrl+Shift+C both
  // give 3.
  if (symbol >= 'a' && symbol <= 'z') return static_cast<std::uint8_t>(symbol - 'a' + 1);
  switch (symbol) {
    case '\\': return 0x1C;
    case ']': return 0x1D;
    case '6': return 0x1E;
    case '-': return 0x1F;
    case ' ': return 0x00;
    default: return std::nullopt;
  }
}

WindowKeyAction keyAction(KeyEvent key) { return WindowKeyAction{WindowKeyAction::Kind::Key, key}; }

}  // namespace

WindowKeyAction WindowKeyTranslator::keyDown(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  textTaken_ = true;
  // This must come before the table lookup, which would hand F11 and Enter to the reader as keys.
  if (key.scancode == SDL_SCANCODE_F11 || (alt && isEnter(key.scancode))) {
    return WindowKeyAction{WindowKeyAction::Kind::ToggleFullScreen, {}};
  }
  if (const auto digit = keypadDigit(key.scancode); digit && alt) {
    // The cast keeps the running code modulo 256: 1, 3, 0 gives 130, while 3, 0, 0 gives 300 and
    // so 44.
    altKeypadCode_ = static_cast<std::uint8_t>(altKeypadCode_.value_or(0) * 10 + *digit);
    return {};
  }
  if (const auto named = namedKeyAt(key.scancode)) {
    // Number lock makes digits of the keypad's cursor keys, and Shift reverses it, as the
    // Shift forms of the table give them.
    const bool numberLock = (key.mod & KMOD_NUM) != 0 && numberLockKey(key.scancode);
    // Number lock alone or Shift alone selects the Shift form; both together cancel out. Keys
    // outside the number lock group follow Shift only.
    return keyAction(keyEventOf(*named, KeyModifiers{shift != numberLock, alt, ctrl}));
  }
  // Symbols outside printable ASCII, such as an accented letter's, are left to the text event even
  // with Ctrl or Alt held.
  if (key.sym < 0x20 || key.sym > 0x7E) {
    textTaken_ = false;
    return {};
  }
  const auto typed = static_cast<std::uint8_t>(key.sym);
  // Ctrl+Alt+A passes on 1, but Ctrl+Alt+1 has no control code and keeps its own character.
  if (alt) return keyAction(altKeyEventOfByte(ctrl ? controlCharacter(key.sym).value_or(typed) : typed));
  if (ctrl) {
    const auto control = controlCharacter(key.sym);
    // A Ctrl key without a code gives nothing, and the flag stays set so that its text is dropped
    // too.
    return control ? keyAction(keyEventOfByte(*control)) : WindowKeyAction{};
  }
  textTaken_ = false;
  return {};
}

std::optional<KeyEvent> WindowKeyTranslator::keyUp(const SDL_Keysym& key) {
  const bool altKey = key.scancode == SDL_SCANCODE_LALT || key.scancode == SDL_SCANCODE_RALT;
  // While the other Alt key is still down the entry stays open. The optional tells a typed code 0
  // from no entry at all.
  if (!altKey || (key.mod & KMOD_ALT) != 0 || !altKeypadCode_) return std::nullopt;
  const std::uint8_t code = *altKeypadCode_;
  altKeypadCode_.reset();
  return KeyEvent{0, code};
}

void WindowKeyTranslator::textInput(std::string_view utf8, std::vector<KeyEvent>& out) {
  // The flag is cleared as it is read, so one press drops at most one text event.
  if (std::exchange(textTaken_, false)) return;
  std::size_t offset = 0;
  while (offset < utf8.size()) {
    const auto character = decodeUtf8(utf8, offset);
    // Text that fails to decode ends the loop, but keys already added stay; a character outside
    // the set is merely skipped.
    if (!character) return;
    if (const auto code = codeOfUnicode(*character)) out.push_back(keys::keyForCharacter(*code));
  }
}

}  // namespace txr
