// Automatic scrolling as the screen and the line-start table show it: a scroll that stops
// leaves the very screen that line forward reaches, through the wraps of the scrolling area
// and without a frame that jumps, and the end of the book stops it with its last line shown.
#include <gtest/gtest.h>

#include "support/frame_log.h"
#include "support/generated_book.h"
#include "support/note_books.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

// Runs two readers over the same book, one that scrolls by itself and one that goes down line by
// line, and expects them to end on the same screen. The scrolling reader moves first; its top line
// start is then the goal for the walking one, and line starts and snapshots are compared. Further
// key presses on both, or on the scrolled one, bring out wrong state that the screen alone does
// not show. A frame log, attached before the scroll begins, supplies the row count and the frames
// that are searched for jumps and wraps.
constexpr TestSettings fastest{12, 12, 0, 1};
constexpr unsigned rowsBeforeWrap = 153;

// Scrolls until at least `rows` rows have come in, then stops with Esc, which only stops.
void scrollRows(ReaderSession& session, const FrameLog& log, unsigned rows) {
  // The row count is read again after each short wait. The end of the book ends the loop too,
  // because no more rows would come in and the count might not be reached.
  session.run("Space");
  while (log.rowsScrolledIn() < rows && !session.reader().layout.positioning.endOfBook) session.run("Wait:1");
  session.run("Esc");
}

// Line forward from the same first screen until the top row is the one given.
void downTo(ReaderSession& session, const LineStart& top) {
  // The whole line start is compared, not just its token. The limit of 1000 steps ends the walk if
  // the wanted start is not met, and the caller's comparison then fails.
  for (int step = 0; step < 1000 && session.reader().layout.screen.lineStarts[0] != top; ++step) session.run("Down");
}

// Looks at the rows from screenRows up to row 178, at 160 bytes a row: 80 cells of two bytes.
bool blankBelowScreen(const VideoHardware& video) {
  for (std::uint32_t offset = screenRows * 160; offset < 179 * 160; offset += 2) {
    // The character is the low byte and the attribute the high one; the shift binds tighter than
    // the or. A cell with a blank character but another attribute therefore counts as not blank.
    if ((video.textMemory[offset] | video.textMemory[offset + 1] << 8) != blankCell) return false;
  }
  return true;
}

struct LongScroll {
  const char* name;
  unsigned rows;
  unsigned seed;  // 0: rows numbered one by one; else a generated book of every code
  TestSettings settings;
};

class StoppedScroll : public ::testing::TestWithParam<LongScroll> {
 protected:
  // Makes a new reader at each call, so a test can call it twice and get two that start alike and
  // do not affect each other.
  static OpenBook open() {
    const LongScroll& scroll = GetParam();
    if (scroll.seed == 0) return openChapter(numberedRows(400), scroll.settings);
    return openBook(generatedBook({scroll.seed, 3, 40}), scroll.settings);
  }
};

TEST_P(StoppedScroll, ShowsTheScreenLineForwardReachesAndPagesBackFromIt) {
  OpenBook scrolled = open();
  OpenBook walked = open();
  ReaderSession& session = *scrolled.session;
  FrameLog log(session);
  scrollRows(session, log, GetParam().rows);
  // scrollRows also returns at the end of the book, where the scroll would not have been stopped
  // by Esc as this test needs.
  ASSERT_FALSE(session.reader().layout.positioning.endOfBook) << "the book is too short for the test";
  EXPECT_EQ(session.reader().commands.readerMode, ReaderMode::Reading);
  EXPECT_EQ(firstJump(log.frames()), "");
  if (GetParam().rows > rowsBeforeWrap) {
    const auto wrap = std::adjacent_find(log.frames().begin(), log.frames().end(),
                                         [](const ShownFrame& a, const ShownFrame& b) {
                                           // Matches a frame and its successor when the start
                                           // address falls from above 4000 to exactly 0 with no
                                           // row scan: 4160 then 0 matches, 80 then 0 does not.
                                           return b.startAddress < a.startAddress && b.presetRowScan == 0 && b.startAddress == 0 && a.startAddress > 4000;
                                         });
    EXPECT_NE(wrap, log.frames().end()) << "the scrolling area never wrapped";
  }
  const VideoHardware& video = session.machine().video();
  // A stopped scroll has to leave the screen at the start of text memory, with no row partly
  // scrolled and no text left over in the rows below.
  EXPECT_EQ(video.startAddress, 0);
  EXPECT_EQ(video.presetRowScan, 0);
  EXPECT_TRUE(blankBelowScreen(video));

  // This refers to the reader's live state, so the comparisons with it come before PgUp moves the
  // reader on.
  const ScreenState& screen = session.reader().layout.screen;
  downTo(*walked.session, screen.lineStarts[0]);
  EXPECT_EQ(walked.session->reader().layout.screen.lineStarts, screen.lineStarts);
  EXPECT_EQ(walked.session->snapshot(), session.snapshot());
  // Paging back depends on more than the visible cells, so a scroll that left the right picture
  // but wrong positions can show up here.
  session.run("PgUp");
  walked.session->run("PgUp");
  EXPECT_EQ(walked.session->snapshot(), session.snapshot());
  EXPECT_EQ(session.beeps(), 0U);
}

// Google Test accepts only letters, digits and underscores in these names, and they must differ,
// so a case's name has to be written that way.
std::string scrollName(const ::testing::TestParamInfo<LongScroll>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Scrolls, StoppedScroll,
                         ::testing::Values(LongScroll{"ThroughTheScratchScreen", 10, 0, fastest},
                                           LongScroll{"StraightBack", 60, 0, fastest},
                                           LongScroll{"AfterAWrap", 200, 0, fastest},
                                           LongScroll{"NotesShownWide", 200, 1, TestSettings{0, 0, 0, 2}},
                                           LongScroll{"NotesMarkedNarrow", 200, 2, TestSettings{19, 19, 0, 1}}),
                         scrollName);

TEST(ScrollToTheEnd, StopsWithTheLastLineShownAndRefusesToGoOn) {
  OpenBook scrolled = openChapter(bookEndingInACarriedWord(), fastest);
  OpenBook walked = openChapter(bookEndingInACarriedWord(), fastest);
  ReaderSession& session = *scrolled.session;
  session.run("Space Wait:200");
  ASSERT_TRUE(session.reader().layout.positioning.endOfBook);
  EXPECT_EQ(session.reader().commands.readerMode, ReaderMode::Reading);
  EXPECT_EQ(rowText(session.text(), 24), "unforgettably.");
  for (int step = 0; step < 60 && !walked.session->reader().layout.positioning.endOfBook; ++step) walked.session->run("Down");
  EXPECT_EQ(session.snapshot(), walked.session->snapshot());

  // At the end neither a page forward nor a new scroll may change the screen or leave the reader
  // in scrolling mode. The PgUp afterwards shows that the reader still takes keys.
  const ScreenSnapshot end = session.snapshot();
  session.run("PgDn");
  session.run("Space Wait:20");
  EXPECT_EQ(session.snapshot(), end);
  EXPECT_EQ(session.reader().commands.readerMode, ReaderMode::Reading);
  EXPECT_EQ(session.beeps(), 0U);
  session.run("PgUp");
  EXPECT_NE(session.snapshot(), end);
}

TEST(ScrollToTheEnd, DropsACommandKeyPressedWhileTheLastRowComesIn) {
  OpenBook open = openChapter(bookEndingInACarriedWord(), TestSettings{12, 12, 9, 1});
  ReaderSession& session = *open.session;
  const PositioningState& positioning = session.reader().layout.positioning;
  session.run("Space");
  for (int step = 0; step < 5000 && !positioning.endOfBook; ++step) session.run("Wait:5");
  ASSERT_TRUE(positioning.endOfBook);
  // The end of the book is already known here while the scroll is still running. A PgUp at this
  // moment ends the scroll and is dropped: the last line stays in row 24 instead of the screen
  // paging back.
  ASSERT_EQ(session.reader().commands.readerMode, ReaderMode::AutoScroll);
  session.run("PgUp");
  EXPECT_EQ(session.reader().commands.readerMode, ReaderMode::Reading);
  EXPECT_EQ(rowText(session.text(), 24), "unforgettably.");
  EXPECT_EQ(session.reader().settings.scrollSpeed, 9U);
  EXPECT_EQ(session.beeps(), 0U);
}

TEST(ScrollThroughAPoem, KeepsTheStartsOfContinuedVerseRows) {
  // The words and spaces of a verse line with its full stop take 64 cells and the text width is
  // 56, so "and on." runs onto a second row. Line starts thus alternate between new and continued
  // rows, and a few steps down are enough to bring a continued one to the top.
  TokenList verse{"\xCA"};
  for (int line = 0; line < 30; ++line) {
    verse = verse + TokenList{"a", "verse", "line", "that", "runs", "on", "and", "on", "past", "the", "end", "of", "its",
                              "row", "and", "on", ".|"};
  }
  const TokenList tokens = withFiller(verse + TokenList{"\xCA", "plain"});
  OpenBook scrolled = openChapter(tokens, fastest);
  OpenBook walked = openChapter(tokens, fastest);
  FrameLog log(*scrolled.session);
  scrollRows(*scrolled.session, log, 50);
  const ScreenState& screen = scrolled.session->reader().layout.screen;
  downTo(*walked.session, screen.lineStarts[0]);
  ASSERT_EQ(walked.session->reader().layout.screen.lineStarts, screen.lineStarts);
  // A continued verse row at the top is redisplayed with its indent (notes mode there and back).
  for (int step = 0; step < 3 && !(screen.lineStarts[0].formatState & line_flags::ContinuationLine); ++step) {
    // Both readers step together, so the walked one still shows what the scrolled one should.
    scrolled.session->run("Down");
    walked.session->run("Down");
  }
  ASSERT_TRUE(screen.lineStarts[0].formatState & line_flags::ContinuationLine);
  const ScreenSnapshot continuedTop = walked.session->snapshot();
  scrolled.session->run("N N");
  EXPECT_EQ(scrolled.session->snapshot(), continuedTop);
}

}  // namespace
}  // namespace txr::testing
