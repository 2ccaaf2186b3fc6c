// The input layer on the virtual clock: mouse latches merged into key-like events, the right
// button's hold and repeats, delays across a wrap of the tick count, and the beep.
#include "commands/input.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "core/reader.h"
#include "platform/bios_keys.h"
#include "platform/headless/headless_platform.h"
#include "support/temporary_folder.h"

namespace txr::testing {
namespace {

// A mouse driver whose latches the test fills, as the driver's callback would between polls.
class LatchedMouse final : public MouseDriver {
 public:
  bool resetAndInstallCallback() override { return true; }
  // Hands over the latches and clears them, so what a test fills in is seen by one poll only.
  // Later polls find nothing until the test fills it again.
  MouseLatches takeLatches() override {
    const MouseLatches taken = latches;
    latches = MouseLatches{};
    return taken;
  }
  void removeCallback() override {}
  MouseLatches latches{};
};

class Input : public ::testing::Test {
 protected:
  // Builds the reader on a headless machine that plays the script. A test that wants to fill the
  // latches itself must set useLatchedMouse_ before this call, because the mouse is chosen here.
  void start(std::string_view script, HeadlessOptions options = {}) {
    machine_ = std::make_unique<HeadlessPlatform>(folder_.path().string(), parseInputScript(script).script, options);
    machine_->resetAndInstallCallback();
    Platform base = machine_->platform();
    platform_ = std::make_unique<Platform>(Platform{base.video, base.display, base.keyboard, useLatchedMouse_ ? mouse_ : base.mouse,
                                                    base.clock, base.speaker, base.files, base.console, base.printer});
    reader_ = std::make_unique<Reader>(*platform_, edition_, *book_);
  }

  // Members are destroyed in reverse order, so the reader goes first, then the platform and the
  // machine it was built on, and the folder last. Keep this order when adding a member.
  TemporaryFolder folder_;
  Edition edition_{};
  std::unique_ptr<BookData> book_ = std::make_unique<BookData>();
  LatchedMouse mouse_;
  bool useLatchedMouse_ = false;
  std::unique_ptr<HeadlessPlatform> machine_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Reader> reader_;
};

TEST_F(Input, LeftWinsOverRightBetweenTwoPolls) {
  useLatchedMouse_ = true;
  start("");
  // Both buttons went down and up again since the last poll. The left one arrives as a space, and
  // the second poll shows that the right click is dropped, not kept for later.
  mouse_.latches = MouseLatches{mouseLeftDown | mouseRightDown,
                                mouseLeftPressed | mouseLeftReleased | mouseRightPressed | mouseRightReleased};
  const auto event = pollEvent(*reader_);
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->scanCode, keys::space.scanCode);
  EXPECT_FALSE(pollEvent(*reader_).has_value());
}

TEST_F(Input, APressAndReleaseOfTheRightButtonIsOneRightClick) {
  start("RightClick");
  EXPECT_EQ(waitEvent(*reader_), rightClickEvent);
  EXPECT_FALSE(inputEnded(*reader_));
  // The end of the script is reported only by a wait that finds nothing left: that wait returns an
  // empty event, and from then on inputEnded is true.
  EXPECT_EQ(waitEvent(*reader_), KeyEvent{});
  EXPECT_TRUE(inputEnded(*reader_));
}

TEST_F(Input, AHeldRightButtonRepeatsEverySixTicksAndItsReleaseYieldsNothing) {
  start("RightHold:40 a");
  std::vector<std::uint32_t> repeats;
  while (true) {
    const KeyEvent event = waitEvent(*reader_);
    if (event != rightRepeatEvent) {
      EXPECT_EQ(event.charCode, 'a');
      break;
    }
    repeats.push_back(readTicks(*reader_));
  }
  // A hold of 40 ticks has room for six repeats, at 6 to 36; the seventh would be due at 42, after
  // the release. The next event is then the letter, so the release made no click.
  EXPECT_EQ(repeats, (std::vector<std::uint32_t>{6, 12, 18, 24, 30, 36}));
}

TEST_F(Input, AKeyEndsAHoldAndIsTheEvent) {
  useLatchedMouse_ = true;
  // Three ticks are fewer than the six a first repeat needs, so b arrives while the button is held
  // and has not yet repeated.
  start("Wait:3 b");
  mouse_.latches = MouseLatches{mouseRightDown, mouseRightPressed};
  // A press alone is no event. It only starts the hold; a release or enough time decides what
  // becomes of it.
  EXPECT_FALSE(pollEvent(*reader_).has_value());
  EXPECT_TRUE(reader_->input.rightHeld);
  EXPECT_EQ(waitEvent(*reader_).charCode, 'b');
  EXPECT_FALSE(reader_->input.rightHeld);
}

// A key ends the hold as a whole: the repeats it made are forgotten with it, or the release
// of the next short click would be taken for the end of a repeating hold.
TEST_F(Input, AfterAKeyEndsARepeatingHoldTheNextShortRightClickCounts) {
  useLatchedMouse_ = true;
  // With b at tick 10, the hold repeats once, at 6, and is ended before the second repeat at 12.
  start("Wait:10 b");
  mouse_.latches = MouseLatches{mouseRightDown, mouseRightPressed};
  EXPECT_EQ(waitEvent(*reader_), rightRepeatEvent);
  EXPECT_EQ(waitEvent(*reader_).charCode, 'b');
  // This release belongs to the hold that b has already ended, so it yields nothing. The press and
  // release after it form a new click, and that one must count.
  mouse_.latches = MouseLatches{0, mouseRightReleased};
  EXPECT_FALSE(pollEvent(*reader_).has_value());
  mouse_.latches = MouseLatches{mouseRightDown, mouseRightPressed};
  EXPECT_FALSE(pollEvent(*reader_).has_value());
  mouse_.latches = MouseLatches{0, mouseRightReleased};
  EXPECT_EQ(pollEvent(*reader_), rightClickEvent);
}

TEST_F(Input, ALeftClickBeforeAnySpeedIsSetStartsScrollingAtLevelOne) {
  start("LeftClick LeftClick");
  EXPECT_EQ(waitEvent(*reader_).scanCode, keys::space.scanCode);
  EXPECT_EQ(reader_->settings.scrollSpeed, 1);
  // With a speed already set, the second click must leave it alone; only a speed of zero is raised
  // to 1.
  reader_->settings.scrollSpeed = 4;
  reader_->input.loadedScrollSpeed = 4;
  waitEvent(*reader_);
  EXPECT_EQ(reader_->settings.scrollSpeed, 4);
}

TEST_F(Input, DelaysEndAcrossAWrapOfTheLowTickWord) {
  HeadlessOptions options;
  options.startTick = 0xFFFE;
  start("", options);
  // A delay of zero returns at once, without letting a tick pass.
  delayTicks(*reader_, 0);
  EXPECT_EQ(readTicks(*reader_), 0xFFFEU);
  delayTicks(*reader_, 5);
  // 0xFFFE plus 5 is 0x10003: the low word wraps from 0xFFFF to 0 on the way and ends at 3, below
  // where it began. A wait that compared low words by size alone would go wrong here.
  EXPECT_EQ(readTicks(*reader_), 0x10003U);
}

TEST_F(Input, TheBeepSoundsForFiveTicks) {
  start("");
  beep(*reader_);
  EXPECT_EQ(machine_->beepCount(), 1U);
  EXPECT_FALSE(machine_->toneSounding());
  // The clock starts at 0 and has moved by 5 when the call returns, so beep itself waits until the
  // tone is over.
  EXPECT_EQ(readTicks(*reader_), 5U);
}

}  // namespace
}  // namespace txr::testing
