// What the reader shows for each kind of token: words with their capitals and spaces, mark
// strings with their own spaces, the codes that act alone, and the attributes of the styles.
#include <gtest/gtest.h>

#include "support/screens.h"

namespace txr::testing {
namespace {

// Opens a chapter made of a few tokens and checks its first row, once as text and once as cell
// attributes. Both table tests add a line break to the case's tokens, so the row ends there, and
// print the rule when a cell or row differs. Between them one test reads the raw cell codes, where
// the pieces of a joined dash can be told apart. A case depends on nothing but its own tokens,
// since each one opens its own book.
struct ShownCase {
  const char* rule;
  TokenList tokens;
  std::string firstRow;
};

class ShownText : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownText, FirstRowOfTheChapter) {
  const ShownCase& shown = GetParam();
  OpenBook open = openChapter(shown.tokens + TokenList{"|"});
  EXPECT_EQ(rowText(open.session->text(), 0), shown.firstRow) << shown.rule;
}

// After ". " the case of the next word's first letter is inverted rather than set: "was" becomes
// "Was", but a stored "Mary" becomes "mary". With 0xC3 before it, the stored capital stays.
INSTANTIATE_TEST_SUITE_P(
    MarksAndCapitals, ShownText,
    ::testing::Values(
        ShownCase{"a seek starts a sentence", {"the", "cat", "sat", "."}, "The cat sat."},
        ShownCase{"a word after a mark string is glued and a full stop capitalises it",
                  {"it", ". ", "was", "."},
                  "It. Was."},
        ShownCase{"a stored capital after a full stop needs the case mark to stay",
                  {"he", ". ", "\xC3", "Mary", "came", "."},
                  "He. Mary came."},
        ShownCase{"a stored capital after a full stop alone is inverted", {"he", ". ", "Mary", "."}, "He. mary."},
        ShownCase{"the case mark alone capitalises inside a sentence", {"ask", "\xC3", "mary", "."}, "Ask Mary."},
        ShownCase{"all capitals last one word", {"\xCE", "stop", "now", "."}, "STOP now."},
        ShownCase{"question and exclamation marks start sentences", {"why", "? ", "no", "! ", "go", "."},
                  "Why? No! Go."},
        ShownCase{"dollar and digits are words", {"costs", "$5", "in", "1990", "."}, "Costs $5 in 1990."},
        ShownCase{"a parenthesis is a mark string", {"see", " (", "it", ")", "."}, "See (it)."},
        ShownCase{"an opening quotation mark glues the word after it",
                  {"said", ", \xA9", "go", "!\xAA"},
                  "Said, \u201Cgo!\u201D"},
        ShownCase{"codes inside a longer mark string are characters", {"a", " \xC3 ", "b", "."}, "A \u251C b."},
        ShownCase{"the four-space code", {"one", "\xD0", "two", "."}, "One    two."},
        ShownCase{"a hyphen glues its compound", {"well", "-", "known", "."}, "Well-known."},
        ShownCase{"a dash is two cells", {"wait", "\xC5", "now", "."}, "Wait\u2500\u2500now."},
        ShownCase{"code 0xC1 starts a sentence", {"end", "\xC1 ", "next", "."}, "End Next."}));

// The default left margin is 12, so the text starts at cell 12. Two dashes of two cells make four,
// in cells 13 to 16: three of 0xC4 and a final 0xC5.
TEST(ShownText, TwoDashesJoinIntoThreeLongCellsAndOneEnd) {
  OpenBook open = openChapter({"a", "\xC5\xC5", "b", ".|"});
  const std::vector<std::uint8_t> codes = rowCodes(*open.session, 0);
  EXPECT_EQ(std::vector<std::uint8_t>(codes.begin() + 12, codes.begin() + 19),
            (std::vector<std::uint8_t>{'A', 0xC4, 0xC4, 0xC4, 0xC5, 'b', '.'}));
}

struct AttributeCase {
  const char* rule;
  TokenList tokens;
  std::vector<unsigned> attributes;  // of the row's first cells
};

class StyleAttributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(StyleAttributes, CellsTakeTheHighestStyle) {
  const AttributeCase& styled = GetParam();
  // With no margins, cell i of the row is column i of the screen. The last setting, 2, shows
  // notes, which the note case needs.
  OpenBook open = openChapter(styled.tokens + TokenList{"|"}, TestSettings{0, 0, 4, 2});
  const ScreenSnapshot shown = open.session->snapshot();
  // Only as many cells as the case lists are compared; the rest of the row is not looked at.
  for (std::size_t i = 0; i < styled.attributes.size(); ++i) {
    EXPECT_EQ(cellAttribute(shown, 0, static_cast<unsigned>(i)), styled.attributes[i]) << styled.rule << ", cell " << i;
  }
}

// In the quotation case the letters a, b and c take 0x7B, 0x78 and 0x7B, while the spaces between
// them stay 0x79. In the note case six label cells in 0x7F and a space come before n in 0x7C;
// after the closing label cell, b is 0x78 again, so the italics outlast the note.
INSTANTIATE_TEST_SUITE_P(
    Priorities, StyleAttributes,
    ::testing::Values(
        AttributeCase{"italics, and the space between keeps the text colour",
                      {"\xC0", "a", "\xC0 ", "b"},
                      {0x78, 0x79, 0x79}},
        AttributeCase{"italics inside a quotation, then back to the quotation's colour",
                      {"\xCD", "a", " \xC0", "b", "\xC0 ", "c", "\xCD", "."},
                      {0x7B, 0x79, 0x78, 0x79, 0x7B, 0x79}},
        AttributeCase{"poetry under italics", {"\xCA\xC0", "a", "\xC0 ", "b", "\xCA"}, {0x78, 0x79, 0x7A}},
        AttributeCase{"code 0xC1 clears the styles but not the colour", {"\xC0", "a", "\xC1 ", "b"},
                      {0x78, 0x79, 0x78}},
        AttributeCase{"a shown note: labels, the Notes colour, italics held off",
                      {"\xC0", "a", "\xCC", "n", "\xCC", "b"},
                      {0x78, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x79, 0x7C, 0x7F, 0x78}}));

}  // namespace
}  // namespace txr::testing
