/*
 * Checks the parser of input scripts and the headless machine that plays them. parseInputScript
 * turns text into a list of actions, each a key, a wait or a mouse action, and HeadlessPlatform
 * plays that list against a simulated clock. Waiting for input or for a retrace moves the clock,
 * so the tests can expect exact tick and timer counts. Keys come out through readKey, while mouse
 * actions gather in latches until takeLatches fetches them; the mouse tests install the callback
 * first. The input counts as ended only once something has looked for a key in a used-up script.
 */
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/bios_keys.h"

namespace txr {
namespace {

// A parse error is reported but does not stop the test, because the ASSERT macros work only in
// functions that return void.
InputScript script(std::string_view text) {
  auto parsed = parseInputScript(text);
  EXPECT_EQ(parsed.error, "");
  return parsed.script;
}

TEST(InputScript, ParsesNamesCharactersTextAndTimedActions) {
  // The comment runs from # to the line break and yields no action. The quoted text yields one key
  // for each character, so the count is five keys, two from the text and four more actions: 11.
  const auto parsed = parseInputScript("PgDn a 7 ' \\ # a comment\n\"Hé\" Wait:5 RightHold:12 LeftClick Shift+F1");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.script.size(), 11U);
  EXPECT_EQ(parsed.script[0].key, keys::pageDown);
  EXPECT_EQ(parsed.script[1].key, (KeyEvent{0x1E, 'a'}));
  EXPECT_EQ(parsed.script[2].key, (KeyEvent{0x08, '7'}));
  EXPECT_EQ(parsed.script[3].key, (KeyEvent{0x28, '\''}));
  EXPECT_EQ(parsed.script[4].key, (KeyEvent{0x2B, '\\'}));
  EXPECT_EQ(parsed.script[5].key, (KeyEvent{0x23, 'H'}));
  EXPECT_EQ(parsed.script[6].key, (KeyEvent{0x00, 0x82}));  // é arrives as an Alt+keypad code
  EXPECT_EQ(parsed.script[7].kind, InputAction::Kind::Wait);
  EXPECT_EQ(parsed.script[7].ticks, 5U);
  EXPECT_EQ(parsed.script[8].kind, InputAction::Kind::RightHold);
  EXPECT_EQ(parsed.script[8].ticks, 12U);
  EXPECT_EQ(parsed.script[9].kind, InputAction::Kind::LeftClick);
  EXPECT_EQ(parsed.script[10].key, keys::shiftF1);
}

TEST(InputScript, TheLineEditorsKeysAndAccentsHaveNames) {
  // Each KeyEvent is a scan code and a character code. The two Ctrl+Left keys share scan code 0x73
  // and differ only in the character code, 0xE0 or 0x00. Ctrl with a letter gives the letter's
  // place in the alphabet: V is the 22nd, 0x16. The last entry is a quoted text holding one
  // escaped quotation mark.
  const std::pair<std::string_view, KeyEvent> named[] = {
      {"Ins", keys::insert},           {"Del", keys::del},
      {"Backspace", keys::backspace},  {"Home", keys::home},
      {"End", keys::end},              {"Ctrl+Left", KeyEvent{0x73, 0xE0}},
      {"Ctrl+Right", KeyEvent{0x74, 0xE0}}, {"Ctrl+PadLeft", KeyEvent{0x73, 0x00}},
      {"Ctrl+PadRight", KeyEvent{0x74, 0x00}}, {"Ctrl+V", KeyEvent{0x2F, 0x16}},
      {"Ctrl+D", KeyEvent{0x20, 0x04}}, {"^", KeyEvent{0x07, '^'}},
      {"`", KeyEvent{0x29, '`'}},      {"~", KeyEvent{0x29, '~'}},
      {",", KeyEvent{0x33, ','}},      {"\"\\\"\"", KeyEvent{0x28, '"'}},
  };
  for (const auto& [name, key] : named) {
    const auto parsed = parseInputScript(name);
    ASSERT_EQ(parsed.error, "") << name;
    ASSERT_EQ(parsed.script.size(), 1U) << name;
    EXPECT_EQ(parsed.script[0].key, key) << name;
  }
}

TEST(InputScript, UnknownNamesAreNamedInTheError) {
  EXPECT_EQ(parseInputScript("PgDn Flip").error, "unknown key name 'Flip'");
  EXPECT_EQ(parseInputScript("\"open").error, "unterminated quoted text");
}

TEST(HeadlessPlatform, KeysArriveOneAtATimeAndTheEndOfTheScriptEndsTheWait) {
  HeadlessPlatform machine(std::filesystem::temp_directory_path().string(), script("a b"));
  EXPECT_TRUE(machine.keyWaiting());
  EXPECT_EQ(machine.readKey().charCode, 'a');
  EXPECT_EQ(machine.readKey().charCode, 'b');
  EXPECT_FALSE(machine.keyWaiting());
  // Finding no key with keyWaiting does not end the input; the readKey below does, and returns an
  // empty event instead of blocking.
  EXPECT_FALSE(machine.inputEnded());
  EXPECT_EQ(machine.readKey(), KeyEvent{});
  EXPECT_TRUE(machine.inputEnded());
}

TEST(HeadlessPlatform, WaitHoldsBackTheNextKeyForItsTicks) {
  HeadlessPlatform machine(std::filesystem::temp_directory_path().string(), script("a Wait:10 b"));
  machine.readKey();
  const std::uint32_t start = machine.readTicks();
  EXPECT_FALSE(machine.keyWaiting());
  // With false there is no deadline, so the clock runs the full 10 ticks until b is due.
  machine.waitForInput(false, 0);
  EXPECT_EQ(machine.readTicks() - start, 10U);
  EXPECT_EQ(machine.readKey().charCode, 'b');
}

TEST(HeadlessPlatform, ADeadlineEndsAWaitWithoutInput) {
  HeadlessPlatform machine(std::filesystem::temp_directory_path().string(), script("Wait:100 a"));
  machine.waitForInput(true, 6);
  // The deadline cuts the 100-tick wait short at tick 6, so the key is still 94 ticks away.
  EXPECT_EQ(machine.readTicks(), 6U);
  EXPECT_FALSE(machine.keyWaiting());
}

TEST(HeadlessPlatform, RightHoldLatchesThePressThenTheReleaseAfterItsTicks) {
  HeadlessPlatform machine(std::filesystem::temp_directory_path().string(), script("RightHold:8"));
  ASSERT_TRUE(machine.resetAndInstallCallback());
  machine.waitForInput(false, 0);
  const MouseLatches press = machine.takeLatches();
  EXPECT_EQ(press.buttons, mouseRightDown);
  EXPECT_EQ(press.events, mouseRightPressed);
  // The first wait returned at the press, on tick 0; this one runs the 8 ticks to the release.
  machine.waitForInput(false, 0);
  EXPECT_EQ(machine.readTicks(), 8U);
  // Only the release is left, because the first takeLatches cleared the press.
  EXPECT_EQ(machine.takeLatches().events, mouseRightReleased);
}

// As with the real driver, a keyboard read sees nothing of a click, and a script's clicks
// do not hold back the keys after them.
TEST(HeadlessPlatform, AKeyboardReadLeavesClicksInTheLatchesAndTakesTheNextKey) {
  HeadlessPlatform machine(std::filesystem::temp_directory_path().string(), script("LeftClick RightClick b"));
  ASSERT_TRUE(machine.resetAndInstallCallback());
  EXPECT_EQ(machine.readKey().charCode, 'b');
  const MouseLatches latches = machine.takeLatches();
  // Both buttons read as down although both were released again: the latch keeps a click that was
  // over before anyone looked.
  EXPECT_EQ(latches.buttons, mouseLeftDown | mouseRightDown);
  EXPECT_EQ(latches.events, mouseLeftPressed | mouseLeftReleased | mouseRightPressed | mouseRightReleased);
}

TEST(HeadlessPlatform, RetracesComeSeventyTimesASecond) {
  HeadlessPlatform machine(std::filesystem::temp_directory_path().string(), {});
  for (int i = 0; i < 70; ++i) machine.waitForRetrace();
  // One second of the timer is 1193182 counts, which 70 does not divide. Adding 17045 whole counts
  // for each retrace would give 1193150, so the 32 left over must be spread across the frames.
  EXPECT_EQ(machine.nowPitCounts(), 1193182U);
}

TEST(HeadlessPlatform, AFrameAfterAPollThatFoundNoKeyEndsAUsedUpScript) {
  HeadlessPlatform machine(std::filesystem::temp_directory_path().string(), script("a"));
  // Frames that nothing looked for input before (a stop on its way) run on.
  machine.waitForRetrace();
  EXPECT_FALSE(machine.inputEnded());
  machine.takeLatches();
  ASSERT_TRUE(machine.keyWaiting());
  EXPECT_EQ(machine.readKey().charCode, 'a');
  machine.waitForRetrace();
  // The poll before this frame found a key, so the frame runs on although the script is now used
  // up.
  EXPECT_FALSE(machine.inputEnded());
  machine.takeLatches();
  EXPECT_FALSE(machine.keyWaiting());
  const std::uint64_t before = machine.nowPitCounts();
  machine.waitForRetrace();
  EXPECT_TRUE(machine.inputEnded());
  // The frame that ends the input does not move the clock.
  EXPECT_EQ(machine.nowPitCounts(), before);
}

TEST(HeadlessPlatform, TheTickCountWrapsItsLowWordLikeTheBios) {
  HeadlessOptions options;
  options.startTick = 0xFFFE;
  HeadlessPlatform machine(std::filesystem::temp_directory_path().string(), script("Wait:5 a"), options);
  machine.waitForInput(false, 0);
  // 0xFFFE plus 5 ticks is 0x10003: the low word wraps to 3 and the carry goes into the high word.
  EXPECT_EQ(machine.readTicks(), 0x10003U);
}

}  // namespace
}  // namespace txr
