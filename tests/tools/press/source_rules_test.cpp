// Each small source is pressed, loaded and laid out by the reader itself; what the reader
// shows must be what the source says: its words, their capitals and the spaces between them.
#include <gtest/gtest.h>

#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

std::string trimmed(const std::string& row) {
  const std::size_t first = row.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

// The non-empty rows of the first reading screen, without the margins.
std::vector<std::string> shownRows(const std::string& body) {
  TemporaryFolder folder;
  pressInto(withHeader(body), folder.path());
  std::vector<std::string> rows;
  for (const std::string& row : readerScreen(folder.path(), "Enter")) {
    if (!trimmed(row).empty()) rows.push_back(trimmed(row));
  }
  return rows;
}

struct RuleCase {
  const char* rule;
  const char* body;
  std::vector<std::string> shown;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.rule; }

class SourceRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SourceRule, TheReaderShowsWhatTheSourceSays) {
  EXPECT_EQ(shownRows(GetParam().body), GetParam().shown) << GetParam().rule;
}

INSTANTIATE_TEST_SUITE_P(
    Press, SourceRule,
    ::testing::Values(
        RuleCase{"sentence starts keep their capitals", "The cat sat. The dog ran.", {"The cat sat. The dog ran."}},
        RuleCase{"a name keeps its capital after a full stop", "We saw London. London was grey.",
                 {"We saw London. London was grey."}},
        RuleCase{"a small letter after a question mark stays small", "\u201CWho?\u201D she asked. \u201CMe!\u201D he said.",
                 {"\u201CWho?\u201D she asked. \u201CMe!\u201D he said."}},
        RuleCase{"words in capitals", "A sign said KEEP OUT today. KEEP going.", {"A sign said KEEP OUT today. KEEP going."}},
        RuleCase{"capitals inside a word", "Ask McDonald about the iPod. iPod first.", {"Ask McDonald about the iPod. iPod first."}},
        RuleCase{"the pronoun I", "I said it. Then I left.", {"I said it. Then I left."}},
        RuleCase{"marks carry their own spaces", "One, two; three: four (five) six [seven] eight.",
                 {"One, two; three: four (five) six [seven] eight."}},
        RuleCase{"hyphens join words", "A well-known, long-awaited day.", {"A well-known, long-awaited day."}},
        RuleCase{"a dash with and without spaces", "Yes \u2014 no. Yes\u2014no.", {"Yes \u2500\u2500 no. Yes\u2500\u2500no."}},
        RuleCase{"an ellipsis keeps the next word's case", "Wait\u2026 what now?", {"Wait... what now?"}},
        RuleCase{"accented letters", "A caf\u00E9 for Zo\u00EB, na\u00EFve and \u00C5ngstr\u00F6m.",
                 {"A caf\u00E9 for Zo\u00EB, na\u00EFve and \u00C5ngstr\u00F6m."}},
        RuleCase{"numbers with points, commas and colons", "Pi is 3.14, a crowd 1,000, at 10:30.",
                 {"Pi is 3.14, a crowd 1,000, at 10:30."}},
        RuleCase{"apostrophes", "Don't touch the boys' hats, 'tis rock 'n' roll.",
                 {"Don't touch the boys' hats, 'tis rock 'n' roll."}},
        RuleCase{"a digit after a sentence end", "It was 1995. 1996 came. 3 went.", {"It was 1995. 1996 came. 3 went."}},
        RuleCase{"a note shows as its marker", "A word{with a note} and more.", {"A word<Note> and more."}},
        RuleCase{"a note keeps the sentence state around it", "End.{A note.} next word.", {"End.<Note> next word."}},
        RuleCase{"italics change no letters", "An _italic_ word. _Whole sentence._", {"An italic word. Whole sentence."}},
        RuleCase{"the four-space code", "Before\\tafter.", {"Before    after."}},
        RuleCase{"a hard line break", "First line\\\nsecond line.", {"First line", "second line."}},
        RuleCase{"paragraphs", "One.\n\nTwo.", {"One.", "Two."}},
        RuleCase{"escaped markup characters", "A \\_ and \\{ and \\} and \\\\ here.", {"A _ and { and } and \\ here."}},
        RuleCase{"centred, right-aligned and quotation lines", "^ Centred\n\n>> Right\n\n> Quoted words.",
                 {"Centred", "Right", "Quoted words."}},
        RuleCase{"a poem keeps its lines and indents", "@poem\nFirst verse,\n  second verse.\n@end",
                 {"First verse,", "second verse."}}));

TEST(SourceLayout, AlignmentAndIndentsStandWhereTheSourcePutsThem) {
  TemporaryFolder folder;
  pressInto(withHeader("^ Centred\n>> Right\n@poem\nOne,\n  two.\n@end\n\nProse."), folder.path());
  const std::vector<std::string> screen = readerScreen(folder.path(), "Enter");
  // Default margins leave 56 text cells from column 12.
  EXPECT_EQ(screen[0].find("Centred"), 12u + (56 - 7) / 2);
  EXPECT_EQ(screen[1].find("Right"), 12u + 56 - 5);
  EXPECT_EQ(screen[2].find("One,"), 12u);
  EXPECT_EQ(screen[3].find("two."), 14u);
  EXPECT_EQ(screen[5].find("Prose."), 15u);
}

TEST(SourceLayout, RulesAndStarLinesFillTheWidth) {
  TemporaryFolder folder;
  pressInto(withHeader("Text.\n\n---\n***\n\nMore."), folder.path());
  const std::vector<std::string> screen = readerScreen(folder.path(), "Enter");
  std::string rule;
  for (int i = 0; i < 56; ++i) rule += "\u2500";
  EXPECT_EQ(trimmed(screen[2]), rule);
  EXPECT_EQ(trimmed(screen[3]), "*        *        *        *        *        *");
}

}  // namespace
}  // namespace txr::press::testing
