/*
 * Feeds SDL key and text events to a translator and compares the results with BIOS key events,
 * each a scan code and a character. A key press may answer at once with a key or a window action,
 * or give nothing and leave the character to the text event that follows, so the two calls must
 * come in that order. The translator also carries state from call to call, such as a code being
 * typed with Alt held. Most cases are tables run through one helper, and the later tests call the
 * translator directly to follow that state.
 */
#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios_keys.h"

namespace txr {
namespace {

constexpr KeyEvent key(std::uint8_t scan, std::uint8_t character) { return KeyEvent{scan, character}; }

// The last member of SDL_Keysym is unused, hence the zero.
SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers = KMOD_NONE) {
  return SDL_Keysym{scancode, symbol, modifiers, 0};
}

// A letter key, as SDL reports it: the scan code of its place and its unshifted letter.
SDL_Keysym letter(char c, std::uint16_t modifiers = KMOD_NONE) {
  // SDL numbers its letter scan codes without gaps from A, so 'g' becomes SDL_SCANCODE_A + 6. Only
  // lower-case letters may be passed; a capital would land outside the range, which is why Shift
  // goes in the modifiers instead.
  return keysym(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a')), c, modifiers);
}

// What one key press gives: its key event, then the text event SDL sends for it, if any.
std::vector<KeyEvent> press(WindowKeyTranslator& translator, const SDL_Keysym& down, const char* text) {
  // Both events append to one list, so a character reported by the key press and again by its text
  // shows up as two entries. A full-screen action adds nothing here, so a test for it has to look
  // at the action itself.
  std::vector<KeyEvent> out;
  const WindowKeyAction action = translator.keyDown(down);
  if (action.kind == WindowKeyAction::Kind::Key) out.push_back(action.key);
  if (*text != '\0') translator.textInput(text, out);
  return out;
}

struct KeyCase {
  const char* name;
  SDL_Keysym down;
  const char* text;  // what X11 sends as text for the key, "" for none
  KeyEvent expected;
};

// Writes both bytes in decimal, as a failure message: key(0x22, 'g') becomes "34/103 ".
std::string describe(const std::vector<KeyEvent>& events) {
  std::string text;
  for (const KeyEvent event : events) text += std::to_string(event.scanCode) + "/" + std::to_string(event.charCode) + " ";
  return text;
}

void expectKeys(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    // A new translator for each case keeps an Alt state or a pending code from reaching the next
    // one.
    WindowKeyTranslator translator;
    const std::vector<KeyEvent> events = press(translator, c.down, c.text);
    // Exactly one event is required, which catches a lost key as well as a doubled one. The
    // assertion has to stop the function, because the next line reads events[0].
    ASSERT_EQ(events.size(), 1U) << c.name << ": " << describe(events);
    EXPECT_EQ(events[0], c.expected) << c.name << ": " << describe(events);
  }
}

constexpr std::uint16_t shift = KMOD_LSHIFT;
constexpr std::uint16_t ctrl = KMOD_LCTRL;
constexpr std::uint16_t alt = KMOD_LALT;
constexpr std::uint16_t numLock = KMOD_NUM;

// Every key of the main key map, in its order.
TEST(WindowKeys, MainKeyMap) {
  // The key symbol stays unshifted throughout: capital Q has the symbol 'q' and the scan code 0x10
  // of the small letter, and only its text tells the two apart.
  expectKeys({
      {"PgUp", keysym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), "", keys::pageUp},
      {"PgDn", keysym(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), "", keys::pageDown},
      {"Down", keysym(SDL_SCANCODE_DOWN, SDLK_DOWN), "", keys::down},
      {"Up", keysym(SDL_SCANCODE_UP, SDLK_UP), "", keys::up},
      {"Home", keysym(SDL_SCANCODE_HOME, SDLK_HOME), "", keys::home},
      {"End", keysym(SDL_SCANCODE_END, SDLK_END), "", keys::end},
      {"G", letter('g'), "g", key(0x22, 'g')},
      {"backslash", keysym(SDL_SCANCODE_BACKSLASH, '\\'), "\\", key(0x2B, '\\')},
      {"Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), "", keys::left},
      {"Right", keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT), "", keys::right},
      {"F", letter('f'), "f", key(0x21, 'f')},
      {"A", letter('a'), "a", key(0x1E, 'a')},
      {"W", letter('w'), "w", key(0x11, 'w')},
      {"Space", keysym(SDL_SCANCODE_SPACE, ' '), " ", keys::space},
      {"B", letter('b'), "b", key(0x30, 'b')},
      {"Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB), "", keys::tab},
      {"C", letter('c'), "c", key(0x2E, 'c')},
      {"S", letter('s'), "s", key(0x1F, 's')},
      {"M", letter('m'), "m", key(0x32, 'm')},
      {"D", letter('d'), "d", key(0x20, 'd')},
      {"apostrophe", keysym(SDL_SCANCODE_APOSTROPHE, '\''), "'", key(0x28, '\'')},
      {"F1", keysym(SDL_SCANCODE_F1, SDLK_F1), "", keys::f1},
      {"H", letter('h'), "h", key(0x23, 'h')},
      {"P", letter('p'), "p", key(0x19, 'p')},
      {"N", letter('n'), "n", key(0x31, 'n')},
      {"0", keysym(SDL_SCANCODE_0, '0'), "0", key(0x0B, '0')},
      {"Esc", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), "", keys::escape},
      {"E", letter('e'), "e", key(0x12, 'e')},
      {"Q", letter('q'), "q", key(0x10, 'q')},
      {"Shift+F1", keysym(SDL_SCANCODE_F1, SDLK_F1, shift), "", keys::shiftF1},
      {"capital Q", letter('q', shift), "Q", key(0x10, 'Q')},
  });
}

// The line editor's keys, its composition keys and what the dialogs and scrolling read.
TEST(WindowKeys, LineEditorDialogsAndScrolling) {
  // Shifted signs take the scan code of their key and the character of their text: Shift+6 gives
  // 0x07 with '^'. Ctrl+V and Ctrl+D come without text, so the key press alone must produce them.
  expectKeys({
      {"Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), "", keys::enter},
      {"Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), "", keys::backspace},
      {"Insert", keysym(SDL_SCANCODE_INSERT, SDLK_INSERT), "", keys::insert},
      {"Delete", keysym(SDL_SCANCODE_DELETE, SDLK_DELETE), "", keys::del},
      {"Ctrl+Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl), "", keys::ctrlLeft},
      {"Ctrl+Right", keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT, ctrl), "", keys::ctrlRight},
      {"Ctrl+V", letter('v', ctrl), "", keys::ctrlV},
      {"Ctrl+D", letter('d', ctrl), "", keys::ctrlD},
      {"circumflex", keysym(SDL_SCANCODE_6, '6', shift), "^", key(0x07, '^')},
      {"double quote", keysym(SDL_SCANCODE_APOSTROPHE, '\'', shift), "\"", key(0x28, '"')},
      {"grave", keysym(SDL_SCANCODE_GRAVE, '`'), "`", key(0x29, '`')},
      {"tilde", keysym(SDL_SCANCODE_GRAVE, '`', shift), "~", key(0x29, '~')},
      {"comma", keysym(SDL_SCANCODE_COMMA, ','), ",", key(0x33, ',')},
      {"hyphen", keysym(SDL_SCANCODE_MINUS, '-'), "-", key(0x0C, '-')},
      {"plus", keysym(SDL_SCANCODE_EQUALS, '=', shift), "+", key(0x0D, '+')},
      {"equals", keysym(SDL_SCANCODE_EQUALS, '='), "=", key(0x0D, '=')},
      {"digit 4", keysym(SDL_SCANCODE_4, '4'), "4", key(0x05, '4')},
      {"T (colour editor)", letter('t'), "t", key(0x14, 't')},
      {"I (colour editor)", letter('i'), "i", key(0x17, 'i')},
  });
}

TEST(WindowKeys, CtrlAndAltCombinationsTakeTheKeyAndDropItsText) {
  // Ctrl turns a letter into its place in the alphabet, A into 0x01 and Z into 0x1A, whether or
  // not Shift is down. Alt gives character 0 and wins when Ctrl is held too, as Ctrl+Alt+D shows.
  // The text "x" sent with Alt+X must be swallowed, or the case would end with two events.
  expectKeys({
      {"Ctrl+A", letter('a', ctrl), "", key(0x1E, 0x01)},
      {"Ctrl+Shift+Z", letter('z', ctrl | shift), "", key(0x2C, 0x1A)},
      {"Ctrl+backslash", keysym(SDL_SCANCODE_BACKSLASH, '\\', ctrl), "", key(0x2B, 0x1C)},
      {"Ctrl+Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl), "", key(0x1C, 0x0A)},
      {"Ctrl+Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, ctrl), "", key(0x0E, 0x7F)},
      {"Ctrl+Home", keysym(SDL_SCANCODE_HOME, SDLK_HOME, ctrl), "", key(0x77, 0xE0)},
      {"Ctrl+PgDn", keysym(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, ctrl), "", key(0x76, 0xE0)},
      {"Alt+X (X11 sends its text too)", letter('x', alt), "x", key(0x2D, 0)},
      {"right Alt+Q", letter('q', KMOD_RALT), "q", key(0x10, 0)},
      {"Alt+1", keysym(SDL_SCANCODE_1, '1', alt), "1", key(0x78, 0)},
      {"Alt+equals", keysym(SDL_SCANCODE_EQUALS, '=', alt), "=", key(0x83, 0)},
      {"Ctrl+Alt+D", letter('d', ctrl | alt), "", key(0x20, 0)},
      {"Alt+Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, alt), "", key(0x9B, 0)},
      {"Alt+F1", keysym(SDL_SCANCODE_F1, SDLK_F1, alt), "", key(0x68, 0)},
      {"Alt+Escape", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, alt), "", key(0x01, 0)},
      {"Shift+Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB, shift), "", key(0x0F, 0)},
      {"Ctrl+Space", keysym(SDL_SCANCODE_SPACE, ' ', ctrl), "", keys::space},
  });
}

TEST(WindowKeys, KeypadFollowsNumberLockAndShift) {
  // Number lock and Shift cancel each other: either one alone gives the digit, both or neither the
  // cursor key. The scan code is the same both ways, so keypad 8 is 0x48 with '8' or with 0. Ctrl
  // overrides number lock. Keypad Enter and slash carry 0xE0 as their scan code, which separates
  // them from the main keys.
  expectKeys({
      {"keypad 8", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8), "", key(0x48, 0)},
      {"keypad 3", keysym(SDL_SCANCODE_KP_3, SDLK_KP_3), "", key(0x51, 0)},
      {"keypad 5", keysym(SDL_SCANCODE_KP_5, SDLK_KP_5), "", key(0x4C, 0)},
      {"keypad period", keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), "", key(0x53, 0)},
      {"keypad 8, number lock", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, numLock), "8", key(0x48, '8')},
      {"keypad 0, number lock", keysym(SDL_SCANCODE_KP_0, SDLK_KP_0, numLock), "0", key(0x52, '0')},
      {"keypad 8, number lock and Shift", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, numLock | shift), "", key(0x48, 0)},
      {"Shift+keypad 4", keysym(SDL_SCANCODE_KP_4, SDLK_KP_4, shift), "4", key(0x4B, '4')},
      {"Ctrl+keypad 4", keysym(SDL_SCANCODE_KP_4, SDLK_KP_4, ctrl), "", key(0x73, 0)},
      {"Ctrl+keypad 4, number lock", keysym(SDL_SCANCODE_KP_4, SDLK_KP_4, ctrl | numLock), "", key(0x73, 0)},
      {"keypad Enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), "", key(0xE0, 0x0D)},
      {"keypad plus", keysym(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, numLock), "+", key(0x4E, '+')},
      {"keypad minus", keysym(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), "-", key(0x4A, '-')},
      {"keypad slash", keysym(SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE), "/", key(0xE0, '/')},
  });
}

TEST(WindowKeys, AltWithKeypadDigitsTypesTheirCodeWhenAltIsReleased) {
  WindowKeyTranslator translator;
  // Each digit is held back while the code grows by tens: 1, then 13, then 130. Letting go of a
  // digit key changes nothing; only the release of Alt delivers the code, with scan code 0 because
  // no single key stands for it.
  EXPECT_TRUE(press(translator, keysym(SDL_SCANCODE_KP_1, SDLK_KP_1, alt), "").empty());
  EXPECT_TRUE(press(translator, keysym(SDL_SCANCODE_KP_3, SDLK_KP_3, alt), "").empty());
  EXPECT_TRUE(press(translator, keysym(SDL_SCANCODE_KP_0, SDLK_KP_0, alt), "").empty());
  EXPECT_EQ(translator.keyUp(keysym(SDL_SCANCODE_KP_0, SDLK_KP_0, alt)), std::nullopt);
  EXPECT_EQ(translator.keyUp(keysym(SDL_SCANCODE_LALT, SDLK_LALT)), key(0, 130));
  // Alt pressed and released alone types nothing.
  EXPECT_EQ(translator.keyUp(keysym(SDL_SCANCODE_LALT, SDLK_LALT)), std::nullopt);
  // The code counts modulo 256, as the BIOS keeps it in a byte.
  press(translator, keysym(SDL_SCANCODE_KP_3, SDLK_KP_3, alt), "");
  press(translator, keysym(SDL_SCANCODE_KP_0, SDLK_KP_0, alt), "");
  press(translator, keysym(SDL_SCANCODE_KP_0, SDLK_KP_0, alt), "");
  // 3, 30 and 300 leave 44 in a byte. The digits were pressed with the left Alt modifier, yet the
  // release of the right Alt key ends the code as well.
  EXPECT_EQ(translator.keyUp(keysym(SDL_SCANCODE_RALT, SDLK_RALT)), key(0, 300 % 256));
}

TEST(WindowKeys, TypedCharactersGoThroughTheCharacterSet) {
  WindowKeyTranslator translator;
  // One list collects all three texts, so the comparison at the end also checks their order.
  std::vector<KeyEvent> out;
  // A dead key then e, or a compose sequence, arrives as text alone.
  EXPECT_EQ(translator.keyDown(keysym(SDL_SCANCODE_E, 'e')).kind, WindowKeyAction::Kind::None);
  translator.textInput("\xC3\xA9", out);                   // é
  // The literal is split before the 'a' because a hex escape takes in every hex digit after it,
  // and 'a' is one. A single text event may hold several characters, here three, and gives one key
  // event for each.
  translator.textInput("\xE2\x80\x9C" "a\xE2\x80\x9D", out);  // “a”
  translator.textInput("\xE2\x82\xAC", out);               // €, not in the character set
  // Four events remain, as the euro sign adds none. Characters with no key of their own get scan
  // code 0, while 'a' gets 0x1E although E was the last key pressed: the scan code follows from
  // the character.
  EXPECT_EQ(out, (std::vector<KeyEvent>{key(0, 0x82), key(0, 0xA9), key(0x1E, 'a'), key(0, 0xAA)}));
}

TEST(WindowKeys, FullScreenKeysBelongToTheWindow) {
  WindowKeyTranslator translator;
  for (const SDL_Keysym down : {keysym(SDL_SCANCODE_F11, SDLK_F11), keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, alt),
                                keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, alt)}) {
    // Enter needs Alt to toggle the window; without it both Enter keys are delivered as ordinary
    // keys.
    EXPECT_EQ(translator.keyDown(down).kind, WindowKeyAction::Kind::ToggleFullScreen);
  }
}

TEST(WindowKeys, ModifierKeysAloneGiveNothing) {
  WindowKeyTranslator translator;
  for (const SDL_Keysym down : {keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), keysym(SDL_SCANCODE_LCTRL, SDLK_LCTRL, ctrl),
                                keysym(SDL_SCANCODE_LALT, SDLK_LALT, alt), keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR)}) {
    // SDL reports a modifier as a key press of its own, ahead of the key it modifies. An event for
    // it would put an extra key before every combination.
    EXPECT_TRUE(press(translator, down, "").empty());
  }
}

}  // namespace
}  // namespace txr
