// The end of the book is reached only with its last line on the screen, whichever way the
// reader moves forward to it, also when the last word is carried onto a line of its own.
#include <gtest/gtest.h>

#include "support/note_books.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

struct WayForward {
  const char* key;
  bool rowByRow;  // the reader composes one row at a time into the last row and record 25
};

class BookEnd : public ::testing::TestWithParam<WayForward> {};

TEST_P(BookEnd, ShowsTheLastLineBeforeRefusingToGoOn) {
  OpenBook open = openChapter(bookEndingInACarriedWord());
  ReaderSession& session = *open.session;
  const LayoutState& layout = session.reader().layout;
  if (GetParam().rowByRow) session.reader().commands.readerMode = ReaderMode::AutoScroll;
  for (int step = 0; step < 60 && !layout.positioning.endOfBook; ++step) session.run(GetParam().key);
  ASSERT_TRUE(layout.positioning.endOfBook);
  const ScreenLines screen = session.text();
  unsigned last = screenRows - 1;
  while (last > 0 && rowText(screen, last).empty()) --last;
  EXPECT_EQ(rowText(screen, last), "unforgettably.");
  // At the end nothing goes further, and the screen stays as it is.
  session.run(GetParam().key);
  EXPECT_EQ(session.text(), screen);
  EXPECT_EQ(session.beeps(), 0U);
}

TEST(CarriedLastLine, PagingBackFromItShowsTheScreenBefore) {
  OpenBook open = openChapter(bookEndingInACarriedWord());
  ReaderSession& session = *open.session;
  session.run("PgDn");
  const ScreenSnapshot before = session.snapshot();
  session.run("PgDn");
  ASSERT_EQ(rowText(session.text(), 0), "unforgettably.");
  session.run("PgUp");
  EXPECT_EQ(session.snapshot(), before);
}

std::string wayName(const ::testing::TestParamInfo<WayForward>& way) {
  return std::string(way.param.key) + (way.param.rowByRow ? "RowByRow" : "");
}

INSTANTIATE_TEST_SUITE_P(WaysForward, BookEnd,
                         ::testing::Values(WayForward{"PgDn", false}, WayForward{"Down", false}, WayForward{"End", false},
                                           WayForward{"Down", true}),
                         wayName);

}  // namespace
}  // namespace txr::testing
