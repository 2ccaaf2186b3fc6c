// Two screens differ at their first different cell; a word a search highlighted, or the word
// of a bookmark gone to, may stand plain on the other screen, in one run of cells or two (a
// word broken over two rows).
#include "soak/shown_screen.h"

#include <gtest/gtest.h>

#include "commands/dialogs.h"

namespace txr::soak {
namespace {

ScreenCells blankScreen() {
  ScreenCells cells{};
  cells.fill(blankCell);
  return cells;
}

void write(ScreenCells& cells, unsigned row, unsigned column, const std::string& text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells[row * displayColumns + column + i] = makeCell(static_cast<std::uint8_t>(text[i]), attribute);
  }
}

struct HighlightCase {
  std::vector<std::pair<unsigned, unsigned>> highlighted;  // row and column of each run of "word"
  FoundWord found;
  bool differs;
  std::uint8_t mark = attributes::Marker;
  std::uint8_t plain = attributes::Text;
};

class FoundWordRuns : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(FoundWordRuns, AreForgivenOnlyAsAWordThatASearchHighlighted) {
  ScreenCells plain = blankScreen();
  ScreenCells marked = blankScreen();
  for (const auto& [row, column] : GetParam().highlighted) {
    write(plain, row, column, "word", GetParam().plain);
    write(marked, row, column, "word", GetParam().mark);
  }
  EXPECT_EQ(cellDifference(plain, marked, GetParam().found, "plain", "marked").has_value(), GetParam().differs);
  EXPECT_EQ(cellDifference(marked, plain, GetParam().found, "marked", "plain").has_value(), GetParam().differs);
}

INSTANTIATE_TEST_SUITE_P(Soak, FoundWordRuns,
                         ::testing::Values(HighlightCase{{{3, 10}}, FoundWord::MayBePlain, false},
                                           HighlightCase{{{3, 76}, {4, 0}}, FoundWord::MayBePlain, false},
                                           HighlightCase{{{3, 10}, {5, 10}, {7, 10}}, FoundWord::MayBePlain, true},
                                           HighlightCase{{{3, 10}}, FoundWord::MustMatch, true},
                                           // A bookmark's mark, also over a note's label; never over a dialog.
                                           HighlightCase{{{3, 10}}, FoundWord::MayBePlain, false, attributes::BookmarkMark},
                                           HighlightCase{{{3, 10}}, FoundWord::MayBePlain, false, attributes::BookmarkMark,
                                                         attributes::NoteLabel},
                                           HighlightCase{{{3, 10}}, FoundWord::MayBePlain, true, attributes::BookmarkMark,
                                                         dialog_attributes::ListRow},
                                           HighlightCase{{{3, 10}}, FoundWord::MayBePlain, true, attributes::Marker,
                                                         dialog_attributes::ListRow}));

TEST(CellDifference, NamesTheFirstDifferentCellWithBothRows) {
  ScreenCells expected = blankScreen();
  ScreenCells actual = blankScreen();
  write(expected, 4, 2, "same text", attributes::Text);
  write(actual, 4, 2, "same test", attributes::Text);
  const std::optional<std::string> difference = cellDifference(expected, actual, FoundWord::MayBePlain, "one", "other");
  ASSERT_TRUE(difference);
  EXPECT_EQ(difference->substr(0, difference->find('\n')),
            "row 5, column 10: other shows 's' in 79 where one shows 'x' in 79");
  EXPECT_NE(difference->find("  one: |  same text"), std::string::npos);
  // The same character in another role's colour is a difference, found word or not.
  write(actual, 4, 2, "same text", attributes::Italics);
  EXPECT_TRUE(cellDifference(expected, actual, FoundWord::MayBePlain, "one", "other"));
}

TEST(RowDifference, ComparesRowsMovedByOne) {
  ScreenCells before = blankScreen();
  ScreenCells after = blankScreen();
  for (unsigned row = 0; row < 24; ++row) {
    write(before, row + 1, 0, "line " + std::to_string(row), attributes::Text);
    write(after, row, 0, "line " + std::to_string(row), attributes::Text);
  }
  EXPECT_FALSE(rowDifference(before, 1, after, 0, 24, FoundWord::MustMatch, "before", "after"));
  EXPECT_TRUE(rowDifference(before, 0, after, 0, 24, FoundWord::MustMatch, "before", "after"));
}

}  // namespace
}  // namespace txr::soak
