// Words on a row between its text columns: what each search finds, for both rules of what a
// word cell is.
#include "copy/word_finder.h"

#include <gtest/gtest.h>

#include <string>

namespace txr {
namespace {

// A row whose text columns 10 to 29 hold `text`; outside them stand letters that no search
// may reach.
TextRow rowOf(const std::string& text, WordRule rule = WordRule::Copy) {
  TextRow row;
  row.left = 10;
  row.end = 30;
  row.rule = rule;
  for (unsigned column = 0; column < screenColumns; ++column) {
    const bool inside = column >= row.left && column < row.end;
    // Left of column 10 this unsigned subtraction wraps to a huge value, which goes unused because
    // `inside` is tested before the index.
    const std::size_t index = column - row.left;
    // For "one two", column 14 has index 4 and gets 't', column 20 has index 10, past the text,
    // and gets a blank, and column 5 gets 'x'.
    const char c = !inside ? 'x' : index < text.size() ? text[index] : ' ';
    row.cells[column] = makeCell(static_cast<std::uint8_t>(c), 0x79);
  }
  return row;
}

// Columns are screen columns, so the first character of `text` stands at 10. A span ends one past
// its last cell: WordSpan{12, 15} is the word in columns 12, 13 and 14.
struct SearchCase {
  const char* what;
  std::string text;
  WordRule rule;
  char search;  // n near, f first from, l last before
  std::uint16_t column;
  std::optional<WordSpan> found;
};

class WordSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(WordSearch, FindsTheWordItShould) {
  const SearchCase& given = GetParam();
  const TextRow row = rowOf(given.text, given.rule);
  // Whatever is neither 'n' nor 'f' runs lastWordBefore, so a new kind of search needs its letter
  // tested before that last branch.
  const std::optional<WordSpan> found = given.search == 'n'   ? wordNear(row, given.column)
                                        : given.search == 'f' ? firstWordFrom(row, given.column)
                                                              : lastWordBefore(row, given.column);
  EXPECT_EQ(found, given.found) << given.what;
}

constexpr WordRule copyRule = WordRule::Copy;
constexpr WordRule bookmarkRule = WordRule::Bookmark;

// The quoted "Yes," with its marks fills columns 10 to 15: a copy takes it whole, a bookmark the
// letters in 11 to 13. The row of twenty letters fills columns 10 to 29, and the x in column 30
// would join the word if a search ran past the text.
INSTANTIATE_TEST_SUITE_P(
    Rows, WordSearch,
    ::testing::Values(
        SearchCase{"a goal at the left column takes the row's first word", "  one two", copyRule, 'n', 10, WordSpan{12, 15}},
        SearchCase{"a goal left of the text does too", "one two", copyRule, 'n', 3, WordSpan{10, 13}},
        SearchCase{"a goal inside a word takes all of it", "one two", copyRule, 'n', 15, WordSpan{14, 17}},
        SearchCase{"a goal on a blank takes the next word", "one   two", copyRule, 'n', 14, WordSpan{16, 19}},
        SearchCase{"with none to the right, the nearest to the left", "one two", copyRule, 'n', 25, WordSpan{14, 17}},
        SearchCase{"a blank row has no word", "", copyRule, 'n', 15, std::nullopt},
        SearchCase{"punctuation belongs to the word in a copy", "\"Yes,\" he", copyRule, 'n', 10, WordSpan{10, 16}},
        SearchCase{"for a bookmark it does not", "\"Yes,\" he", bookmarkRule, 'n', 10, WordSpan{11, 14}},
        SearchCase{"the text's last column ends a word", "aaaaaaaaaaaaaaaaaaaa", copyRule, 'n', 12, WordSpan{10, 30}},
        SearchCase{"the first word from a column", "one two three", copyRule, 'f', 13, WordSpan{14, 17}},
        SearchCase{"none from the end column", "one", copyRule, 'f', 30, std::nullopt},
        SearchCase{"the last word before a column", "one two three", copyRule, 'l', 18, WordSpan{14, 17}},
        SearchCase{"none before the first word", "  one", copyRule, 'l', 12, std::nullopt}));

}  // namespace
}  // namespace txr
