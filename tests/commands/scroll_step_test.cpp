// The frames of automatic scrolling on the virtual clock, and what the keys and mouse buttons
// do between them: the pace of each speed, faster and slower, pause and resume with the
// three-frame rule, the keys that stop, the keys that only beep, and the saved speed.
#include <gtest/gtest.h>

#include "support/frame_log.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

constexpr unsigned bookRows = 400;
constexpr std::uint16_t cellsPerRow = 80;
// 1,193,182 / 70 is 17,045.45, kept as 17,045. Comparisons with it therefore allow one count more
// for each interval.
constexpr std::uint64_t retraceCounts = 1'193'182 / 70;  // PIT counts between two retraces, rounded down

// Each case of a table names its test.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  // The name becomes part of the test's name, so it must be unique in its table and made of
  // letters and digits.
  return info.param.name;
}

TestSettings atSpeed(std::uint16_t speed) { return TestSettings{12, 12, speed, 1}; }

OpenBook openRows(std::uint16_t speed) { return openChapter(numberedRows(bookRows), atSpeed(speed)); }

bool scrolling(ReaderSession& session) { return session.reader().commands.readerMode == ReaderMode::AutoScroll; }
// A pause does not leave the scrolling mode: `scrolling` stays true while this is true, and the
// tests check the two separately.
bool paused(ReaderSession& session) { return session.reader().layout.autoScroll.scrollPaused; }
std::uint16_t speedOf(ReaderSession& session) { return session.reader().settings.scrollSpeed; }

// What one speed must look like. A row is 16 scan lines high, so speed 1 with four frames a row
// shows it at scans 0, 4, 8 and 12.
struct Pace {
  std::uint16_t speed;
  unsigned framesPerRow;
  unsigned ticksPerFrame;  // 0: frames follow one retrace after the other
  const char* wait;        // long enough for a few rows
};

class ScrollPace : public ::testing::TestWithParam<Pace> {};

TEST_P(ScrollPace, EachRowTakesItsFramesAndEachFrameItsTicks) {
  const Pace pace = GetParam();
  OpenBook open = openRows(pace.speed);
  ReaderSession& session = *open.session;
  FrameLog log(session);
  session.run(std::string("Space ") + pace.wait);
  const std::vector<ShownFrame>& frames = log.frames();
  // Three rows are asked for so that whole rows lie between the first and the last, which may be
  // cut short by the start and the end of the log.
  ASSERT_GE(log.rowsScrolledIn(), 3U);
  // Rows begin where the scan starts again; the whole rows between show every step once.
  std::vector<std::size_t> rowStarts;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    // The scan grows within a row and falls back at the next. At speed 0 it runs 0, 8, 0, 8, and
    // each fall from 8 to 0 marks a start.
    if (frames[i].presetRowScan < frames[i - 1].presetRowScan) rowStarts.push_back(i);
  }
  const unsigned step = 16 / pace.framesPerRow;
  // The last start is used only as the end of the row before it, since its own row may be
  // unfinished when the wait is over.
  for (std::size_t r = 0; r + 1 < rowStarts.size(); ++r) {
    ASSERT_EQ(rowStarts[r + 1] - rowStarts[r], pace.framesPerRow) << "row " << r;
    for (std::size_t i = rowStarts[r]; i < rowStarts[r + 1]; ++i) {
      EXPECT_EQ(frames[i].presetRowScan, (i - rowStarts[r]) * step) << "frame " << i;
      EXPECT_EQ(frames[i].startAddress, frames[rowStarts[r]].startAddress) << "frame " << i;
    }
    // Within a row only the scan moves and the start address stands still. Then the address goes
    // on by one row of 80 cells as the scan returns to 0, which makes the motion smooth.
    EXPECT_EQ(frames[rowStarts[r + 1]].startAddress, frames[rowStarts[r]].startAddress + cellsPerRow);
  }
  // The gap between the first two frames is not measured, and the regular pace is required from
  // the next one on.
  for (std::size_t i = 2; i < frames.size(); ++i) {
    if (pace.ticksPerFrame > 0) {
      ASSERT_EQ(frames[i].tick - frames[i - 1].tick, pace.ticksPerFrame) << "frame " << i;
    } else {
      ASSERT_LE(frames[i].pitCounts - frames[i - 1].pitCounts, retraceCounts + 1) << "frame " << i;
    }
  }
}

std::string paceName(const ::testing::TestParamInfo<Pace>& info) { return "Speed" + std::to_string(info.param.speed); }

// The waits are in ticks and long enough for three rows. At speed 9 a row takes 16 * 15 = 240
// ticks, so 800 ticks cover three of them, and at speed 4 a row takes 16, so 60 are enough.
INSTANTIATE_TEST_SUITE_P(Speeds, ScrollPace,
                         ::testing::Values(Pace{0, 2, 0, "Wait:5"}, Pace{1, 4, 0, "Wait:5"}, Pace{2, 8, 0, "Wait:8"},
                                           Pace{3, 16, 0, "Wait:15"}, Pace{4, 16, 1, "Wait:60"},
                                           Pace{6, 16, 3, "Wait:200"}, Pace{9, 16, 15, "Wait:800"}),
                         paceName);

struct SpeedKey {
  const char* name;
  std::uint16_t from;
  const char* key;
  std::uint16_t to;
};

class SpeedKeys : public ::testing::TestWithParam<SpeedKey> {};

// A lower number is a faster speed, with 0 the fastest and 9 the slowest. A key that would leave
// this range keeps the speed and does not beep.
TEST_P(SpeedKeys, ChangeTheSpeedWithinItsRangeAndScrollOn) {
  OpenBook open = openRows(GetParam().from);
  ReaderSession& session = *open.session;
  session.run(std::string("Space Wait:20 ") + GetParam().key + " Wait:20");
  EXPECT_EQ(speedOf(session), GetParam().to);
  EXPECT_TRUE(scrolling(session));
  EXPECT_FALSE(paused(session));
  EXPECT_EQ(session.beeps(), 0U);
  EXPECT_EQ(session.reader().input.loadedScrollSpeed, 0U);
}

INSTANTIATE_TEST_SUITE_P(Keys, SpeedKeys,
                         ::testing::Values(SpeedKey{"PlusIsFaster", 4, "+", 3}, SpeedKey{"EqualsIsFaster", 4, "=", 3},
                                           SpeedKey{"MinusIsSlower", 4, "-", 5},
                                           SpeedKey{"PlusAtTheFastest", 0, "+", 0},
                                           SpeedKey{"MinusAtTheSlowest", 9, "-", 9}),
                         caseName<SpeedKey>);

TEST(ScrollPause, SpaceHoldsTheFramesAndSpaceGoesOnWithoutAJump) {
  OpenBook open = openRows(4);
  ReaderSession& session = *open.session;
  FrameLog log(session);
  session.run("Space Wait:20 Space");
  ASSERT_TRUE(scrolling(session));
  ASSERT_TRUE(paused(session));
  // The count is taken after the pause has begun, so even one frame more in the next 100 ticks
  // fails.
  const std::size_t framesBeforePause = log.frames().size();
  session.run("Wait:100");
  EXPECT_EQ(log.frames().size(), framesBeforePause);
  session.run("Space Wait:20");
  EXPECT_FALSE(paused(session));
  // At speed 4 there is a frame a tick, about 20 in this wait. Asking for more than ten leaves
  // room for the start.
  EXPECT_GT(log.frames().size(), framesBeforePause + 10);
  // The log spans the pause, so a row skipped or shown twice on resuming would be reported here as
  // text.
  EXPECT_EQ(firstJump(log.frames()), "");
  EXPECT_EQ(session.beeps(), 0U);
}

// At speed 4 a frame lasts one tick: a Space a tick after resuming comes within three frames.
struct SpaceAfterResume {
  const char* wait;
  bool pauses;
};

// With one tick to a frame, a wait of 1 puts the second Space inside the three frames and the
// scrolling goes on, while after a wait of 3 the same key pauses again.
class ThreeFrameRule : public ::testing::TestWithParam<SpaceAfterResume> {};

TEST_P(ThreeFrameRule, ASpaceSoonAfterResumingIsIgnored) {
  OpenBook open = openRows(4);
  ReaderSession& session = *open.session;
  session.run("Space Wait:20 Space");
  ASSERT_TRUE(paused(session));
  session.run(std::string("Space ") + GetParam().wait + " Space");
  EXPECT_EQ(paused(session), GetParam().pauses);
  EXPECT_TRUE(scrolling(session));
}

INSTANTIATE_TEST_SUITE_P(Waits, ThreeFrameRule,
                         ::testing::Values(SpaceAfterResume{"Wait:1", false}, SpaceAfterResume{"Wait:3", true}));

// Both sessions scroll equally long at speed 9. One is stopped by PgUp itself, the other by Escape
// with PgUp afterwards. Equal screens and line starts at the end show that the stopping key
// finished the row first and then ran as a normal command.
TEST(ScrollStop, ACommandKeyFinishesTheRowFastRestoresTheSpeedAndRuns) {
  OpenBook stopped = openRows(9);
  OpenBook waiting = openRows(9);
  FrameLog log(*stopped.session);
  stopped.session->run("Space Wait:100 PgUp");
  waiting.session->run("Space Wait:100 Esc");
  ASSERT_FALSE(scrolling(*stopped.session));
  ASSERT_FALSE(scrolling(*waiting.session));
  // The row is finished at a faster pace, which must not remain as the reader's setting.
  EXPECT_EQ(speedOf(*stopped.session), 9U);
  // Before the key each frame waited 15 ticks; after it the row ran to its end at once.
  const std::vector<ShownFrame>& frames = log.frames();
  ASSERT_GE(frames.size(), 5U);
  const std::size_t last = frames.size() - 1;
  // Counted from the end, the last three frames belong to the fast finish, so the gap before them
  // is the last one at the old pace of 15 ticks.
  EXPECT_EQ(frames[last - 3].tick - frames[last - 4].tick, 15U);
  // The finish moves in steps of eight scan lines, so the frame before the last stands at scan 8.
  EXPECT_EQ(frames[last - 1].presetRowScan, 8U);
  // Two gaps of at most one retrace each, with one count of rounding for each: 2 * 17,045 + 2 =
  // 34,092.
  EXPECT_LE(frames[last].pitCounts - frames[last - 2].pitCounts, 2 * retraceCounts + 2);

  waiting.session->run("PgUp");
  EXPECT_EQ(stopped.session->snapshot(), waiting.session->snapshot());
  EXPECT_EQ(stopped.session->reader().layout.screen.lineStarts, waiting.session->reader().layout.screen.lineStarts);
  EXPECT_EQ(stopped.session->beeps(), 0U);
}

struct UnknownKey {
  const char* name;
  const char* script;
  bool paused;
};

class UnknownKeys : public ::testing::TestWithParam<UnknownKey> {};

// A key without a meaning here gives exactly one beep and neither stops the scrolling nor changes
// whether it is paused.
TEST_P(UnknownKeys, BeepAndLeaveTheScrollingAsItWas) {
  OpenBook open = openRows(4);
  ReaderSession& session = *open.session;
  session.run(GetParam().script);
  EXPECT_EQ(session.beeps(), 1U);
  EXPECT_TRUE(scrolling(session));
  EXPECT_EQ(paused(session), GetParam().paused);
}

INSTANTIATE_TEST_SUITE_P(Keys, UnknownKeys,
                         ::testing::Values(UnknownKey{"WhileScrolling", "Space Wait:20 Enter Wait:20", false},
                                           UnknownKey{"WhilePaused", "Space Wait:20 Space Wait:2 Enter Wait:20", true}),
                         caseName<UnknownKey>);

struct MouseGesture {
  const char* name;
  // Decides how the book is opened, not what the mouse does: without the record there is no saved
  // speed for the first click to use.
  bool withSettings;  // a settings record was read; without one a click starts at speed 1
  const char* script;
  bool paused;
  std::uint16_t speed;
};

class MouseGestures : public ::testing::TestWithParam<MouseGesture> {};

TEST_P(MouseGestures, StartPauseFasterAndSlower) {
  const MouseGesture& gesture = GetParam();
  OpenBook open;
  if (gesture.withSettings) {
    open = openRows(4);
  } else {
    // The book is made first, because the session takes its folder and edition from it.
    open.book = std::make_unique<TestBook>(TestBookSpec{{}, {{"One", numberedRows(bookRows)}}, false});
    open.session = std::make_unique<ReaderSession>(open.book->folder(), open.book->edition());
    open.session->run("Enter");
  }
  ReaderSession& session = *open.session;
  session.run(gesture.script);
  EXPECT_TRUE(scrolling(session));
  EXPECT_EQ(paused(session), gesture.paused);
  EXPECT_EQ(speedOf(session), gesture.speed);
  EXPECT_EQ(session.beeps(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MouseGestures,
    ::testing::Values(MouseGesture{"LeftClickStartsAtTheSpeedRead", true, "LeftClick Wait:10", false, 4},
                      MouseGesture{"LeftClickStartsAtOneWithoutSettings", false, "LeftClick Wait:10", false, 1},
                      MouseGesture{"LeftClickPauses", true, "LeftClick Wait:20 LeftClick", true, 4},
                      MouseGesture{"RightClickIsFaster", true, "LeftClick Wait:20 RightClick Wait:10", false, 3},
                      // One repeat after six ticks held; the release after it is nothing.
                      MouseGesture{"HeldRightButtonIsSlower", true, "LeftClick Wait:20 RightHold:10 Wait:10", false, 5}),
    caseName<MouseGesture>);

struct SavedSpeed {
  const char* name;
  const char* script;
  std::uint16_t saved;
};

class SavedSpeeds : public ::testing::TestWithParam<SavedSpeed> {};

// S both stops the scrolling and writes the file, so the mode is checked before the file is read.
TEST_P(SavedSpeeds, SaveTheSpeedAsTheUserLeftIt) {
  OpenBook open = openRows(4);
  open.session->run(GetParam().script);
  ASSERT_FALSE(scrolling(*open.session));
  const std::vector<std::uint8_t> file = readFileBytes(open.book->files().file("TXR314.CNF"));
  ASSERT_GE(file.size(), 5U);
  // The speed is a 16-bit number with its low byte first, at offsets 3 and 4, so the bytes 3 and 0
  // read as 3. The size check above keeps both reads inside the file.
  EXPECT_EQ(file[3] | file[4] << 8, GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedSpeeds,
                         ::testing::Values(SavedSpeed{"AChangedSpeed", "Space Wait:20 + Wait:5 Esc Wait:1 S", 3},
                                           // S stops the scrolling first: the row's fast finish is not saved.
                                           SavedSpeed{"WhileScrolling", "Space Wait:20 S", 4}),
                         caseName<SavedSpeed>);

}  // namespace
}  // namespace txr::testing
