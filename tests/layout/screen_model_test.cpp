// The screen model: where each shown row begins in the book, what one line forward does to
// the rows and their line starts, and the blank rows below the end of the book.
#include <gtest/gtest.h>

#include "support/screens.h"

namespace txr::testing {
namespace {

// Forty short lines: "Line N." each on its own row; token numbers follow the list.
TokenList fortyLines() {
  TokenList tokens;
  for (int line = 1; line <= 40; ++line) tokens = tokens + TokenList{"line", std::to_string(line), ".|"};
  return tokens;
}

TEST(LineStartTable, RecordsWhereEveryRowAndTheRowAfterTheScreenBegin) {
  OpenBook open = openChapter(fortyLines());
  const Reader& reader = open.session->reader();
  const std::uint32_t chapterStart = reader.book.checkpoints.tokens[1];
  const auto& lineStarts = reader.layout.screen.lineStarts;
  EXPECT_EQ(lineStarts[0], (LineStart{chapterStart, 1, seekFormatState}));
  for (unsigned row = 1; row <= 25; ++row) {
    // Row k begins after the line break of row k - 1, the third token of its line.
    EXPECT_EQ(lineStarts[row], (LineStart{chapterStart + 3 * row, 1, seekFormatState})) << "row " << row;
    if (row < 25) {
      EXPECT_EQ(rowText(open.session->text(), row), "Line " + std::to_string(row + 1) + ".");
    }
  }
}

TEST(LineStartTable, OneLineForwardScrollsTheRowsAndShiftsTheirStarts) {
  OpenBook open = openChapter(fortyLines());
  const auto before = open.session->reader().layout.screen.lineStarts;
  const ScreenSnapshot shown = open.session->snapshot();
  open.session->run("Down");
  const auto& after = open.session->reader().layout.screen.lineStarts;
  for (unsigned row = 0; row < 25; ++row) EXPECT_EQ(after[row], before[row + 1]) << "row " << row;
  const ScreenSnapshot scrolled = open.session->snapshot();
  for (unsigned row = 0; row < 24; ++row) EXPECT_EQ(scrolled.text[row], shown.text[row + 1]) << "row " << row;
  EXPECT_EQ(rowText(scrolled.text, 24), "Line 26.");
}

TEST(EndOfBook, TheRowsBelowTheLastLineAreBlankAndForwardMovesAreRefusedQuietly) {
  OpenBook open = openChapter(fortyLines());
  open.session->run("PgDn");
  const ScreenSnapshot end = open.session->snapshot();
  EXPECT_EQ(rowText(end.text, 14), "Line 40.");
  std::string blankAttributes;
  for (unsigned column = 0; column < 80; ++column) blankAttributes += "79";
  for (unsigned row = 15; row < 25; ++row) {
    EXPECT_EQ(end.text[row], std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(end.attributes[row], blankAttributes) << "row " << row;
  }
  open.session->run("PgDn Down End");
  EXPECT_EQ(open.session->snapshot(), end);
  EXPECT_EQ(open.session->beeps(), 0U);
}

}  // namespace
}  // namespace txr::testing
