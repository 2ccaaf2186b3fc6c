// Where lines break and how they are aligned: at spaces, after hyphens, around dashes, at
// forced breaks; centred and right-aligned lines, rules, star lines, poetry and paragraphs.
#include <gtest/gtest.h>

#include "support/screens.h"

namespace txr::testing {
namespace {

// Ten four-letter words with their spaces fill 49 of the default line's 56 cells.
TokenList tenWords() { return repeated("abcd", 10); }

// The settings must be those the book was opened with, since rowText uses them to find the text
// columns.
std::vector<std::string> rows(const OpenBook& open, unsigned count, const TestSettings& settings = {}) {
  std::vector<std::string> shown;
  const ScreenLines text = open.session->text();
  for (unsigned row = 0; row < count; ++row) shown.push_back(rowText(text, row, settings));
  return shown;
}

// The first word has a capital because a chapter's opening starts a sentence. Ten words and nine
// spaces make 49 cells, the number the break tests below count from.
const std::string tenShown = "Abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd";

// 49 cells, then " abcd" makes 54 and " x" makes 56, the full width. The space that follows has no
// cell left and must not indent the next row.
TEST(LineBreaking, AWordEndingInTheLastCellDropsTheSpaceAfterIt) {
  OpenBook open = openChapter(tenWords() + TokenList{"abcd", "x", "next", ".|"});
  EXPECT_EQ(rows(open, 2), (std::vector<std::string>{tenShown + " abcd x", "next."}));
}

// After " abcd" at 54 cells, " xyz" would end at 58, so the line breaks at the space before it.
TEST(LineBreaking, AWordThatOverrunsStartsTheNextLine) {
  OpenBook open = openChapter(tenWords() + TokenList{"abcd", "xyz", "next", ".|"});
  EXPECT_EQ(rows(open, 2), (std::vector<std::string>{tenShown + " abcd", "xyz next."}));
}

// " wellw" ends at cell 55 and the hyphen takes cell 56, so the break after the hyphen can be
// used.
TEST(LineBreaking, AHyphenInTheLastCellEndsTheLine) {
  OpenBook open = openChapter(tenWords() + TokenList{"wellw", "-", "known", ".|"});
  EXPECT_EQ(rows(open, 2), (std::vector<std::string>{tenShown + " wellw-", "known."}));
}

// One letter more than in the test above: the word ends at 56 and its hyphen would be cell 57.
// There is no break before a hyphen, so the line goes back to the last space.
TEST(LineBreaking, AHyphenPastTheLastCellMovesTheCompound) {
  OpenBook open = openChapter(tenWords() + TokenList{"wellwe", "-", "known", ".|"});
  EXPECT_EQ(rows(open, 2), (std::vector<std::string>{tenShown, "wellwe-known."}));
}

// The comma takes cell 56, and the break between it and the dash lets the dash open the next row.
TEST(LineBreaking, ADashAfterACommaMayStartTheNextLine) {
  OpenBook open = openChapter(tenWords() + TokenList{"abcde", ",\xC5", "then", ".|"});
  EXPECT_EQ(rows(open, 2), (std::vector<std::string>{tenShown + " abcde,", "\u2500\u2500then."}));
}

// The dash ends at cell 55 and the comma at 56, but "next" no longer fits. Neither side of that
// comma is a break, so the whole group moves.
TEST(LineBreaking, NoBreakAfterADashFollowedByAComma) {
  OpenBook open = openChapter(tenWords() + TokenList{"abc", "\xC5,", "next", ".|"});
  EXPECT_EQ(rows(open, 2), (std::vector<std::string>{tenShown, "abc\u2500\u2500,next."}));
}

// The quotation mark alone would fit in cell 56. It has to stay with its dash, which would reach
// cell 58, so both move down.
TEST(LineBreaking, NoBreakAtADashAfterAnOpeningQuotationMark) {
  OpenBook open = openChapter(tenWords() + TokenList{"abcd", " \xA9\xC5", "next", ".|"});
  EXPECT_EQ(rows(open, 2), (std::vector<std::string>{tenShown + " abcd", "\u201C\u2500\u2500next."}));
}

// The dash ends at cell 55 as in the comma case, but here a word follows it directly and the break
// after the dash holds.
TEST(LineBreaking, ABreakAfterADashWhenNothingForbidsIt) {
  OpenBook open = openChapter(tenWords() + TokenList{"abc", "\xC5", "nexts", ".|"});
  EXPECT_EQ(rows(open, 2), (std::vector<std::string>{tenShown + " abc\u2500\u2500", "nexts."}));
}

// A line that begins at a hyphen is composed again without it (the hyphen ends the row
// before), so the hyphen after a dash moves with the dash rather than begin a line.
TEST(LineBreaking, AHyphenRightAfterADashDoesNotBeginALine) {
  // The dash ends exactly at cell 56, so a break after it would put the hyphen first on the next
  // row.
  OpenBook open = openChapter(tenWords() + TokenList{"abcd", "\xC5-", "next", ".|"});
  EXPECT_EQ(rows(open, 2), (std::vector<std::string>{tenShown, "abcd\u2500\u2500-next."}));
}

TEST(LineBreaking, TwoLineBreaksMakeAnEmptyRow) {
  OpenBook open = openChapter({"one", ".||", "two", ".|"});
  EXPECT_EQ(rows(open, 3), (std::vector<std::string>{"One.", "", "Two."}));
}

TEST(LineBreaking, AParagraphBreakIndentsTheNextLineByThree) {
  OpenBook open = openChapter({"one", ".~", "two", ".|"});
  EXPECT_EQ(rows(open, 2), (std::vector<std::string>{"One.", "   Two."}));
}

// The margins leave 42 cells. The run starts its own row after "A" and is cut there after 30
// letters, the apostrophe and 11 letters; the other 8 letters open the third row.
TEST(LineBreaking, ARunLongerThanTheLineEndsAtTheLimit) {
  // Thirty letters, an apostrophe and nineteen letters: 50 cells with no break between.
  const TestSettings narrow{19, 19, 4, 1};
  OpenBook open = openChapter({"a", std::string(30, 'q'), "'", std::string(19, 'q'), "b", ".|"}, narrow);
  EXPECT_EQ(rows(open, 3, narrow), (std::vector<std::string>{"A", std::string(30, 'q') + "'" + std::string(11, 'q'),
                                                             std::string(8, 'q') + " b."}));
}

// Ten letters leave 46 of 56 cells, so the shift is 23; eleven leave 45, and half of that rounds
// down to 22.
TEST(Alignment, CentredLinesShiftByHalfTheRestRoundedDown) {
  OpenBook open = openChapter({"\xC7", "abcdefghij", "|\xC7", "abcdefghijk", "|"});
  const ScreenLines text = open.session->text();
  EXPECT_EQ(text[0].find('A'), 12U + 23U);
  EXPECT_EQ(text[1].find('a'), 12U + 22U);
}

// Three letters in 56 cells start at 53. The second line is back at the left margin, so the code
// holds for one line.
TEST(Alignment, RightAlignedLinesEndAtTheLastTextCell) {
  OpenBook open = openChapter({"\xC9", "abc", "|", "after", "|"});
  const ScreenLines text = open.session->text();
  EXPECT_EQ(text[0].find('A'), 12U + 53U);
  EXPECT_EQ(text[1].find('a'), 12U);
}

std::vector<std::size_t> starPositions(const OpenBook& open, unsigned left) {
  std::vector<std::size_t> stars;
  const std::vector<std::uint8_t> codes = rowCodes(*open.session, 0);
  for (std::size_t column = 0; column < codes.size(); ++column) {
    // A star left of the text would wrap to a huge position here and fail the comparison.
    if (codes[column] == '*') stars.push_back(column - left);
  }
  return stars;
}

// Width 56 has its stars nine apart, with five blanks before the first and after the last. Margins
// of 12 and 11 make the width 57, where they stand ten apart with three blanks at either end.
TEST(DrawnLines, StarLinesForEvenAndOddWidths) {
  OpenBook even = openChapter({"\xC8", "after", "|"});
  EXPECT_EQ(starPositions(even, 12), (std::vector<std::size_t>{5, 14, 23, 32, 41, 50}));
  const TestSettings odd{12, 11, 4, 1};
  OpenBook oddOpen = openChapter({"\xC8", "after", "|"}, odd);
  EXPECT_EQ(starPositions(oddOpen, 12), (std::vector<std::size_t>{3, 13, 23, 33, 43, 53}));
}

TEST(DrawnLines, ARuleFillsTheTextWidthInTheItalicsColour) {
  OpenBook open = openChapter({"\xC6", "after", "|"});
  const std::vector<std::uint8_t> codes = rowCodes(*open.session, 0);
  const ScreenSnapshot shown = open.session->snapshot();
  // Columns 12 to 67 are the 56 text cells; the checks of columns 11 and 68 below make sure the
  // rule stays out of both margins.
  for (unsigned column = 12; column < 68; ++column) {
    EXPECT_EQ(codes[column], 0xC4);
    EXPECT_EQ(cellAttribute(shown, 0, column), 0x78U);
  }
  EXPECT_EQ(codes[11], ' ');
  EXPECT_EQ(codes[68], ' ');
  EXPECT_EQ(rowText(open.session->text(), 1), "After");
}

// The quotation mark and nine words take 54 cells, so the tenth word wraps. The second row is
// indented by one cell for the mark and four more, to column 17.
TEST(Poetry, AWrappedVerseLineContinuesFourCellsPastItsOpeningQuote) {
  OpenBook open = openChapter(TokenList{"\xCA\xA9"} + repeated("verse", 12) + TokenList{"|", "next", "|\xCA"});
  const ScreenLines text = open.session->text();
  EXPECT_EQ(rowText(text, 0), "\u201CVerse verse verse verse verse verse verse verse verse");
  EXPECT_EQ(text[1].find('v'), 12U + 1U + 4U);
  const ScreenSnapshot shown = open.session->snapshot();
  // Column 12 lies in the indent, so the blank cells of a continued verse row carry the verse
  // colour too.
  EXPECT_EQ(cellAttribute(shown, 1, 12), 0x7AU);
  EXPECT_EQ(rowText(text, 2), "next");
}

TEST(Margins, TheTextColumnsFollowTheMargins) {
  for (const TestSettings settings : {TestSettings{0, 0, 4, 1}, TestSettings{12, 12, 4, 1}, TestSettings{19, 19, 4, 1}}) {
    OpenBook open = openChapter(repeated("abcd", 20) + TokenList{".|"}, settings);
    const ScreenLines text = open.session->text();
    // The three settings give widths of 80, 56 and 42. The text is plain ASCII, so byte positions
    // in a row are also its columns.
    const unsigned width = 80U - settings.leftMargin - settings.rightMargin;
    EXPECT_EQ(text[0].find('A'), settings.leftMargin);
    EXPECT_EQ(text[0].substr(0, settings.leftMargin), std::string(settings.leftMargin, ' '));
    EXPECT_LE(rowText(text, 0, settings).size(), width);
    EXPECT_EQ(text[0].substr(80U - settings.rightMargin), std::string(settings.rightMargin, ' '));
  }
}

}  // namespace
}  // namespace txr::testing
