/*
 * Feeds byte sequences of several terminals to the key decoder and checks the BIOS key codes,
 * mouse events and terminal replies that come out. The xterm sequences are made by libvterm's
 * encoder, those of tmux and the Linux console are listed as bytes. Most tests go through decode,
 * which hands over everything in one read and then calls finish; those about split input call feed
 * piece by piece on one decoder, which holds an incomplete sequence between the calls. Finish
 * settles what is still held, so it has to come last.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios_keys.h"
#include "platform/character_set.h"
#include "platform/key_codes.h"
#include "vterm_terminal.h"

namespace txr {
namespace {

// Each call has its own decoder, so no held bytes or pressed buttons carry over. Finish stands for
// the pause after the last byte; without it a lone ESC would stay held and yield nothing.
std::vector<TerminalInput> decode(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<TerminalInput> out;
  decoder.feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out);
  decoder.finish(out);
  return out;
}

std::string hex(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    // The cast keeps bytes from 0x80 up from indexing backwards where char is signed: 0xC3 would
    // be -61, and shifted right by four -4 instead of 12.
    text += digits[static_cast<std::uint8_t>(c) >> 4];
    text += digits[static_cast<std::uint8_t>(c) & 15];
    text += ' ';
  }
  return text;
}

// The bytes must give exactly one input, so a sequence that breaks up into several keys fails even
// if the first is right. The ASSERT leaves only this function, before inputs[0] is read; a
// caller's loop goes on with its next entry.
void expectKey(std::string_view where, std::string_view bytes, KeyEvent expected) {
  const auto inputs = decode(bytes);
  ASSERT_EQ(inputs.size(), 1U) << where << ": " << hex(bytes);
  EXPECT_EQ(inputs[0].kind, TerminalInput::Kind::Key) << where;
  EXPECT_EQ(inputs[0].key, expected) << where << ": " << hex(bytes) << " gave " << int(inputs[0].key.scanCode) << "/"
                                     << int(inputs[0].key.charCode);
}

// The order is that of the BIOS, scan code and then character. Letters share the scan code of
// their key, so g and G are both 0x22; Alt with a letter gives character 0.
constexpr KeyEvent key(std::uint8_t scan, std::uint8_t character) { return KeyEvent{scan, character}; }

// Every key that the reader's key map, line editor and dialogs bind, typed on an xterm
// (libvterm's encoder), in both the normal and the application modes of cursor keys and keypad.
struct XtermKey {
  const char* name;
  VTermKey key;
  VTermModifier modifiers;
  KeyEvent expected;
};

// No entry depends on the cursor key mode, since the test runs the table in both. Ctrl+Home
// expects character 0xE0, the BIOS mark of the separate cursor keys, where the keypad's keys below
// have 0.
const XtermKey xtermKeys[] = {
    {"PgUp", VTERM_KEY_PAGEUP, VTERM_MOD_NONE, keys::pageUp},
    {"PgDn", VTERM_KEY_PAGEDOWN, VTERM_MOD_NONE, keys::pageDown},
    {"Up", VTERM_KEY_UP, VTERM_MOD_NONE, keys::up},
    {"Down", VTERM_KEY_DOWN, VTERM_MOD_NONE, keys::down},
    {"Left", VTERM_KEY_LEFT, VTERM_MOD_NONE, keys::left},
    {"Right", VTERM_KEY_RIGHT, VTERM_MOD_NONE, keys::right},
    {"Home", VTERM_KEY_HOME, VTERM_MOD_NONE, keys::home},
    {"End", VTERM_KEY_END, VTERM_MOD_NONE, keys::end},
    {"Insert", VTERM_KEY_INS, VTERM_MOD_NONE, keys::insert},
    {"Delete", VTERM_KEY_DEL, VTERM_MOD_NONE, keys::del},
    {"Ctrl+Left", VTERM_KEY_LEFT, VTERM_MOD_CTRL, keys::ctrlLeft},
    {"Ctrl+Right", VTERM_KEY_RIGHT, VTERM_MOD_CTRL, keys::ctrlRight},
    {"Alt+Left", VTERM_KEY_LEFT, VTERM_MOD_ALT, key(0x9B, 0)},
    {"Ctrl+Home", VTERM_KEY_HOME, VTERM_MOD_CTRL, key(0x77, 0xE0)},
    {"F1", static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)), VTERM_MOD_NONE, keys::f1},
    {"Shift+F1", static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)), VTERM_MOD_SHIFT, keys::shiftF1},
    {"Escape", VTERM_KEY_ESCAPE, VTERM_MOD_NONE, keys::escape},
    {"Enter", VTERM_KEY_ENTER, VTERM_MOD_NONE, keys::enter},
    {"Tab", VTERM_KEY_TAB, VTERM_MOD_NONE, keys::tab},
    {"Shift+Tab", VTERM_KEY_TAB, VTERM_MOD_SHIFT, key(0x0F, 0)},
    {"Backspace", VTERM_KEY_BACKSPACE, VTERM_MOD_NONE, keys::backspace},
};

// The application keypad with number lock off gives the cursor functions with character 0.
const XtermKey xtermKeypad[] = {
    {"keypad 8", VTERM_KEY_KP_8, VTERM_MOD_NONE, key(0x48, 0)},
    {"keypad 2", VTERM_KEY_KP_2, VTERM_MOD_NONE, key(0x50, 0)},
    {"keypad 4", VTERM_KEY_KP_4, VTERM_MOD_NONE, key(0x4B, 0)},
    {"keypad 6", VTERM_KEY_KP_6, VTERM_MOD_NONE, key(0x4D, 0)},
    {"keypad 7", VTERM_KEY_KP_7, VTERM_MOD_NONE, key(0x47, 0)},
    {"keypad 1", VTERM_KEY_KP_1, VTERM_MOD_NONE, key(0x4F, 0)},
    {"keypad 9", VTERM_KEY_KP_9, VTERM_MOD_NONE, key(0x49, 0)},
    {"keypad 3", VTERM_KEY_KP_3, VTERM_MOD_NONE, key(0x51, 0)},
    {"keypad 0", VTERM_KEY_KP_0, VTERM_MOD_NONE, key(0x52, 0)},
    {"keypad .", VTERM_KEY_KP_PERIOD, VTERM_MOD_NONE, key(0x53, 0)},
    {"keypad 5", VTERM_KEY_KP_5, VTERM_MOD_NONE, key(0x4C, 0)},
    {"keypad Enter", VTERM_KEY_KP_ENTER, VTERM_MOD_NONE, key(0xE0, 0x0D)},
    {"keypad +", VTERM_KEY_KP_PLUS, VTERM_MOD_NONE, key(0x4E, '+')},
    {"keypad -", VTERM_KEY_KP_MINUS, VTERM_MOD_NONE, key(0x4A, '-')},
    {"Ctrl+keypad 4", VTERM_KEY_KP_4, VTERM_MOD_CTRL, key(0x73, 0)},
    {"Ctrl+keypad 6", VTERM_KEY_KP_6, VTERM_MOD_CTRL, key(0x74, 0)},
};

// The character is a char32_t because the table goes beyond ASCII. Characters such as é have no
// key of their own here: they expect scan code 0 and the code of the reader's character set, 0x82
// for é.
struct XtermCharacter {
  char32_t character;
  VTermModifier modifiers;
  KeyEvent expected;
};

// Letters, digits and marks of the commands, the line editor's composition and the dialogs.
const XtermCharacter xtermCharacters[] = {
    {'g', VTERM_MOD_NONE, key(0x22, 'g')},  {'G', VTERM_MOD_NONE, key(0x22, 'G')},
    {'f', VTERM_MOD_NONE, key(0x21, 'f')},  {'a', VTERM_MOD_NONE, key(0x1E, 'a')},
    {'w', VTERM_MOD_NONE, key(0x11, 'w')},  {' ', VTERM_MOD_NONE, keys::space},
    {'b', VTERM_MOD_NONE, key(0x30, 'b')},  {'c', VTERM_MOD_NONE, key(0x2E, 'c')},
    {'s', VTERM_MOD_NONE, key(0x1F, 's')},  {'m', VTERM_MOD_NONE, key(0x32, 'm')},
    {'D', VTERM_MOD_NONE, key(0x20, 'D')},  {'h', VTERM_MOD_NONE, key(0x23, 'h')},
    {'p', VTERM_MOD_NONE, key(0x19, 'p')},  {'N', VTERM_MOD_NONE, key(0x31, 'N')},
    {'e', VTERM_MOD_NONE, key(0x12, 'e')},  {'Q', VTERM_MOD_NONE, key(0x10, 'Q')},
    {'t', VTERM_MOD_NONE, key(0x14, 't')},  {'I', VTERM_MOD_NONE, key(0x17, 'I')},
    {'\\', VTERM_MOD_NONE, key(0x2B, '\\')}, {'\'', VTERM_MOD_NONE, key(0x28, '\'')},
    {'0', VTERM_MOD_NONE, key(0x0B, '0')},  {'1', VTERM_MOD_NONE, key(0x02, '1')},
    {'4', VTERM_MOD_NONE, key(0x05, '4')},  {'9', VTERM_MOD_NONE, key(0x0A, '9')},
    {'.', VTERM_MOD_NONE, key(0x34, '.')},  {':', VTERM_MOD_NONE, key(0x27, ':')},
    {'^', VTERM_MOD_NONE, key(0x07, '^')},  {'"', VTERM_MOD_NONE, key(0x28, '"')},
    {'`', VTERM_MOD_NONE, key(0x29, '`')},  {'~', VTERM_MOD_NONE, key(0x29, '~')},
    {',', VTERM_MOD_NONE, key(0x33, ',')},  {'-', VTERM_MOD_NONE, key(0x0C, '-')},
    {'+', VTERM_MOD_NONE, key(0x0D, '+')},  {'=', VTERM_MOD_NONE, key(0x0D, '=')},
    {'v', VTERM_MOD_CTRL, keys::ctrlV},     {'d', VTERM_MOD_CTRL, keys::ctrlD},
    {'c', VTERM_MOD_CTRL, key(0x2E, 0x03)}, {'a', VTERM_MOD_ALT, key(0x1E, 0)},
    {'1', VTERM_MOD_ALT, key(0x78, 0)},     {U'é', VTERM_MOD_NONE, key(0, 0x82)},
    {U'“', VTERM_MOD_NONE, key(0, 0xA9)},   {U'½', VTERM_MOD_NONE, key(0, 0xAB)},
    {U'Ê', VTERM_MOD_NONE, key(0, 0x9D)},
};

TEST(KeyDecoder, XtermKeysInBothModesGiveTheirBiosCodes) {
  test::VtermTerminal xterm(25, 80);
  // An xterm sends Up as ESC [ A in normal mode and as ESC O A in application mode, and both must
  // end in the same code.
  for (const bool application : {false, true}) {
    for (const XtermKey& entry : xtermKeys) {
      expectKey(std::string(entry.name) + (application ? " (application)" : ""),
                xterm.keyBytes(entry.key, entry.modifiers, application), entry.expected);
    }
  }
}

TEST(KeyDecoder, XtermApplicationKeypadGivesTheCursorFunctions) {
  test::VtermTerminal xterm(25, 80);
  // Only the application mode is tried, because in normal mode the keypad sends plain digits that
  // look the same as those of the main keys.
  for (const XtermKey& entry : xtermKeypad) expectKey(entry.name, xterm.keyBytes(entry.key, entry.modifiers, true), entry.expected);
}

TEST(KeyDecoder, XtermCharactersGiveTheirKeys) {
  test::VtermTerminal xterm(25, 80);
  for (const XtermCharacter& entry : xtermCharacters) {
    std::string name;
    // The character itself serves as the label, written in UTF-8 so that a failure shows it
    // readably.
    appendUtf8(name, entry.character);
    expectKey(name, xterm.characterBytes(entry.character, entry.modifiers), entry.expected);
  }
}

// The bytes end at the first zero, so an entry cannot contain one. Where a hexadecimal digit
// follows ESC the literal is split, as in "\x1b" "a", because \x1ba would be read as a single
// escape.
struct SentBytes {
  const char* name;
  const char* bytes;
  KeyEvent expected;
};

// What tmux 3.3 sends to a program that asked for application cursor keys and keypad
// (taken from a tmux session with send-keys).
const SentBytes tmuxKeys[] = {
    {"Home", "\x1b[1~", keys::home},          {"End", "\x1b[4~", keys::end},
    {"Up", "\x1bOA", keys::up},               {"Down", "\x1bOB", keys::down},
    {"Left", "\x1bOD", keys::left},           {"Right", "\x1bOC", keys::right},
    {"PPage", "\x1b[5~", keys::pageUp},       {"NPage", "\x1b[6~", keys::pageDown},
    {"IC", "\x1b[2~", keys::insert},          {"DC", "\x1b[3~", keys::del},
    {"F1", "\x1bOP", keys::f1},               {"S-F1", "\x1b[1;2P", keys::shiftF1},
    {"C-Left", "\x1b[1;5D", keys::ctrlLeft},  {"C-Right", "\x1b[1;5C", keys::ctrlRight},
    {"BSpace", "\x7f", keys::backspace},      {"Tab", "\t", keys::tab},
    {"Enter", "\r", keys::enter},             {"Escape", "\x1b", keys::escape},
    {"C-v", "\x16", keys::ctrlV},             {"C-d", "\x04", keys::ctrlD},
    {"M-a", "\x1b" "a", key(0x1E, 0)},        {"BTab", "\x1b[Z", key(0x0F, 0)},
    {"KP7", "\x1bOw", key(0x47, 0)},          {"KP1", "\x1bOq", key(0x4F, 0)},
    {"KP8", "\x1bOx", key(0x48, 0)},          {"KP2", "\x1bOr", key(0x50, 0)},
    {"KP4", "\x1bOt", key(0x4B, 0)},          {"KP6", "\x1bOv", key(0x4D, 0)},
    {"KP9", "\x1bOy", key(0x49, 0)},          {"KP3", "\x1bOs", key(0x51, 0)},
    {"KP0", "\x1bOp", key(0x52, 0)},          {"KP.", "\x1bOn", key(0x53, 0)},
    {"KPEnter", "\x1bOM", key(0xE0, 0x0D)},   {"KP+", "\x1bOk", key(0x4E, '+')},
    {"KP-", "\x1bOm", key(0x4A, '-')},        {"C-Up", "\x1b[1;5A", key(0x8D, 0xE0)},
};

// What the Linux console sends (its terminfo entry and default keymap): F1 to F5 as ESC [ [,
// Shift+F1 as F13, the keypad's plus as SS3 l. It has no Ctrl+arrows of its own.
const SentBytes linuxConsoleKeys[] = {
    {"Home", "\x1b[1~", keys::home},          {"End", "\x1b[4~", keys::end},
    {"Insert", "\x1b[2~", keys::insert},      {"Delete", "\x1b[3~", keys::del},
    {"PgUp", "\x1b[5~", keys::pageUp},        {"PgDn", "\x1b[6~", keys::pageDown},
    {"Up", "\x1b[A", keys::up},               {"Up (application)", "\x1bOA", keys::up},
    {"Left", "\x1b[D", keys::left},           {"Right", "\x1b[C", keys::right},
    {"Down", "\x1b[B", keys::down},           {"F1", "\x1b[[A", keys::f1},
    {"F5", "\x1b[[E", key(0x3F, 0)},          {"Shift+F1", "\x1b[25~", keys::shiftF1},
    {"Backspace", "\x7f", keys::backspace},   {"Enter", "\r", keys::enter},
    {"Escape", "\x1b", keys::escape},         {"Alt+g", "\x1bg", key(0x22, 0)},
    {"keypad 7", "\x1bOw", key(0x47, 0)},     {"keypad +", "\x1bOl", key(0x4E, '+')},
    {"keypad Enter", "\x1bOM", key(0xE0, 0x0D)},
};

// The decoder is not told which terminal it serves, so these forms must work beside the xterm's:
// Home arrives here as ESC [1~, and the keypad's plus as ESC O k where the Linux console sends ESC
// O l.
TEST(KeyDecoder, TmuxKeysGiveTheirBiosCodes) {
  for (const SentBytes& entry : tmuxKeys) expectKey(entry.name, entry.bytes, entry.expected);
}

// ESC [[A must be taken as one key although a second bracket stands where other sequences have a
// parameter or their final letter.
TEST(KeyDecoder, LinuxConsoleKeysGiveTheirBiosCodes) {
  for (const SentBytes& entry : linuxConsoleKeys) expectKey(entry.name, entry.bytes, entry.expected);
}

// A single ESC may be the Escape key or the start of a sequence, and the byte alone cannot tell.
// The decoder therefore holds it, reports that through holdingLoneEscape, and gives the key only
// on finish.
TEST(KeyDecoder, AnEscapeWaitsUntilTheReaderSaysNothingMoreCame) {
  KeyDecoder decoder;
  std::vector<TerminalInput> out;
  const std::uint8_t escape[] = {0x1B};
  decoder.feed(escape, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.holdingLoneEscape());
  decoder.finish(out);
  ASSERT_EQ(out.size(), 1U);
  EXPECT_EQ(out[0].key, keys::escape);
  EXPECT_FALSE(decoder.holding());
}

// The modifier number is 1 plus 4 for Ctrl, so ESC [1;5D is Ctrl+Left. Once more than the ESC has
// come, holding is still true but holdingLoneEscape is not, which lets a caller treat the two
// waits differently. The x in the same read as the end must remain a key of its own.
TEST(KeyDecoder, ASequenceSplitOverReadsIsOneKey) {
  KeyDecoder decoder;
  std::vector<TerminalInput> out;
  const std::uint8_t first[] = {0x1B, '[', '1', ';'};
  const std::uint8_t second[] = {'5', 'D', 'x'};
  decoder.feed(first, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.holding());
  EXPECT_FALSE(decoder.holdingLoneEscape());
  decoder.feed(second, out);
  ASSERT_EQ(out.size(), 2U);
  EXPECT_EQ(out[0].key, keys::ctrlLeft);
  EXPECT_EQ(out[1].key, key(0x2D, 'x'));
}

TEST(KeyDecoder, AnUnfinishedSequenceIsDroppedButEscapeBracketIsAltBracket) {
  // The parameters show that a sequence had begun, so its remains must not turn up as typed
  // characters.
  EXPECT_TRUE(decode("\x1b[1;5").empty());
  // With nothing after the bracket, ESC [ is also what Alt+[ sends, so finish gives scan code 0x1A
  // with character 0.
  const auto altBracket = decode("\x1b[");
  ASSERT_EQ(altBracket.size(), 1U);
  EXPECT_EQ(altBracket[0].key, key(0x1A, 0));
  // The second ESC does not make an Alt combination with the first: each is an Escape key.
  const auto two = decode("\x1b\x1b");
  ASSERT_EQ(two.size(), 2U);
  EXPECT_EQ(two[0].key, keys::escape);
  EXPECT_EQ(two[1].key, keys::escape);
}

TEST(KeyDecoder, SgrMouseReportsPressesAndReleasesOfLeftAndRight) {
  // A report is ESC [< button;column;row, ending in M for a press and m for a release. Button 0 is
  // left and 2 is right. The last two reports, a movement (32 added to the button) and the middle
  // button (1), must give nothing.
  const auto inputs = decode("\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<32;4;4M\x1b[<1;2;2M");
  const std::vector<TerminalInput> expected{
      {TerminalInput::Kind::MousePress, {}, MouseButton::Left},
      {TerminalInput::Kind::MouseRelease, {}, MouseButton::Left},
      {TerminalInput::Kind::MousePress, {}, MouseButton::Right},
      {TerminalInput::Kind::MouseRelease, {}, MouseButton::Right},
  };
  EXPECT_EQ(inputs, expected);
}

// Wheel steps arrive as mouse buttons, 64 for up and 65 for down, and are turned into the Up and
// Down keys. No release follows them, so they must not disturb the state of the real buttons.
TEST(KeyDecoder, TheWheelIsUpAndDownAndNoButton) {
  const TerminalInput up{TerminalInput::Kind::Key, keys::up};
  const TerminalInput down{TerminalInput::Kind::Key, keys::down};
  const TerminalInput leftPress{TerminalInput::Kind::MousePress, {}, MouseButton::Left};
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<TerminalInput> expected;
  };
  // Shift adds 4, Alt 8 and Ctrl 16: 68 is 64 + 4, up; 73 is 65 + 8 and 81 is 65 + 16, both down.
  // Old reports add 32 to each value: the backquote is 96, so 64, a is 97, so 65, and the blank is
  // 32, the left button. The exclamation marks are column 1 and row 1.
  const Case cases[] = {
      {"a burst of three steps up", "\x1b[<64;3;3M\x1b[<64;3;3M\x1b[<64;3;3M", {up, up, up}},
      {"a step down", "\x1b[<65;3;3M", {down}},
      {"with Shift, Alt or Ctrl", "\x1b[<68;3;3M\x1b[<73;3;3M\x1b[<81;3;3M", {up, down, down}},
      {"a release some terminals send", "\x1b[<64;3;3m", {}},
      {"sideways", "\x1b[<66;3;3M\x1b[<67;3;3M", {}},
      {"while the left button is down", "\x1b[<0;3;3M\x1b[<65;3;3M", {leftPress, down}},
      {"old reports", "\x1b[M`!!\x1b[Ma!!", {up, down}},
      {"old reports leave the buttons down", "\x1b[M !!\x1b[Ma!!", {leftPress, down}},
  };
  for (const Case& entry : cases) EXPECT_EQ(decode(entry.bytes), entry.expected) << entry.name;
}

TEST(KeyDecoder, OldMouseReportsReleaseTheButtonsThatWereDown) {
  // The byte 0x22 is 32 + 2, a press of the right button. The # is 35, so 3, which means a release
  // without naming the button; the decoder has to remember which one was down.
  const auto inputs = decode("\x1b[M\x22!!\x1b[M#!!");
  const std::vector<TerminalInput> expected{
      {TerminalInput::Kind::MousePress, {}, MouseButton::Right},
      {TerminalInput::Kind::MouseRelease, {}, MouseButton::Right},
  };
  EXPECT_EQ(inputs, expected);
}

TEST(KeyDecoder, BrokenAndForeignInputYieldsNoKeysAndSparesTheNext) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // C1 81 would decode to 0x41, the letter A, if the overlong form were accepted. The last entry
  // is Ctrl+a in a protocol that sends character numbers, 97 for a.
  const Case cases[] = {
      {"a stray continuation byte", "\x80"},
      {"a lead byte without its continuation", "\xC3("},
      {"ASCII in two bytes", "\xC1\x81"},
      {"a character without a code", "\xE2\x82\xAC"},
      {"an overlong sequence", "\x1b[" + std::string(100, '1') + "~"},
      {"an unknown final", "\x1b[5z"},
      {"a keyboard protocol's key", "\x1b[97;5u"},
  };
  for (const Case& entry : cases) {
    // The q shows that the decoder has found its way back: it must arrive as a normal key and not
    // be swallowed by the broken input before it.
    const auto inputs = decode(entry.bytes + "q");
    ASSERT_FALSE(inputs.empty()) << entry.name;
    EXPECT_EQ(inputs.back().key, key(0x10, 'q')) << entry.name;
    // After the lone lead byte the parenthesis is a valid character and counts as a key, so this
    // entry alone may give two inputs.
    const bool onlyTheCharacter = inputs.size() == 1 || (inputs.size() == 2 && entry.bytes == "\xC3(");
    EXPECT_TRUE(onlyTheCharacter) << entry.name << " gave " << inputs.size() << " inputs";
  }
}

TEST(KeyDecoder, TheTerminalsRepliesComeWholeAndSpareTheKeysAroundThem) {
  const std::string cellSize = "\x1b[6;20;10t";
  const std::string attributes = "\x1b[?62;4;22c";
  const std::string graphics = "\x1b_Gi=31;OK\x1b\\";
  const std::string modeReport = "\x1b[?2026;2$y";
  const auto inputs = decode("a" + cellSize + "b" + graphics + attributes + modeReport + "\x1b_Gi=1;OK\x07" "c");
  // Order is kept, and each reply holds its whole text from the ESC to the terminator, so that
  // whoever reads it can tell the kinds apart.
  const std::vector<TerminalInput> expected{
      {TerminalInput::Kind::Key, key(0x1E, 'a'), {}, {}},
      {TerminalInput::Kind::Reply, {}, {}, cellSize},
      {TerminalInput::Kind::Key, key(0x30, 'b'), {}, {}},
      {TerminalInput::Kind::Reply, {}, {}, graphics},
      {TerminalInput::Kind::Reply, {}, {}, attributes},
      {TerminalInput::Kind::Reply, {}, {}, modeReport},
      {TerminalInput::Kind::Reply, {}, {}, "\x1b_Gi=1;OK\x07"},
      {TerminalInput::Kind::Key, key(0x2E, 'c'), {}, {}},
  };
  EXPECT_EQ(inputs, expected);
  // The keypad's 4 with Ctrl ends in 't' as a window report does.
  expectKey("Ctrl+keypad 4", "\x1b[1;5t", keyEventOf(NamedKey::KeypadLeft, KeyModifiers{false, false, true}));
}

TEST(KeyDecoder, ACommandStringSplitOverReadsIsOneReplyAndAnOverlongOneIsSkipped) {
  KeyDecoder decoder;
  std::vector<TerminalInput> out;
  const std::string first = "\x1b_Gi=31;O";
  const std::string second = "K\x1b";
  const std::string third = "\\x";
  // The second cut falls inside the terminator ESC \, so the ESC at the end of a read must be
  // taken neither as the Escape key nor as the start of something new.
  for (const std::string& piece : {first, second, third}) {
    decoder.feed(std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()), out);
  }
  ASSERT_EQ(out.size(), 2U);
  EXPECT_EQ(out[0].reply, "\x1b_Gi=31;OK\x1b\\");
  EXPECT_EQ(out[1].key, key(0x2D, 'x'));
  // With 200 characters the string is too long to be kept. It is still followed to its terminator,
  // so none of the E's becomes a key and the q after it does.
  const auto skipped = decode("\x1b_G" + std::string(200, 'E') + "\x1b\\q");
  ASSERT_EQ(skipped.size(), 1U);
  EXPECT_EQ(skipped[0].key, key(0x10, 'q'));
  // Alt+_ alone, with nothing behind it.
  expectKey("Alt+_", "\x1b_", key(0x82, 0));
}

TEST(KeyDecoder, UtfEightSplitOverReadsIsOneCharacter) {
  KeyDecoder decoder;
  std::vector<TerminalInput> out;
  // C3 A9 is é: 3 x 64 + 0x29 = 0xE9. The first byte alone gives nothing, and no finish is needed
  // once the second completes the character.
  const std::uint8_t first[] = {0xC3};
  const std::uint8_t second[] = {0xA9};
  decoder.feed(first, out);
  EXPECT_TRUE(out.empty());
  decoder.feed(second, out);
  ASSERT_EQ(out.size(), 1U);
  EXPECT_EQ(out[0].key, key(0, 0x82));
}

}  // namespace
}  // namespace txr
