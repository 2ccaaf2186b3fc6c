// Plain etexts: what counts as a chapter heading, where title and author come from, and how
// the etext conventions turn into the book's codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "press/plain/plain_import.h"
#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Imports short etexts written out in the test and checks each stage of the result: which lines
// are headings, what the opening yields for the edition, and what text is left for the book. The
// helper imported expects success and returns the source with its warnings; tests of failures call
// importPlainText themselves to see the errors. Two helpers show the text, one from the reader's
// screen after pressing and one straight from the stored tokens.
struct HeadingCase {
  const char* line;
  bool heading;
};

class Heading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(Heading, IsRecognised) { EXPECT_EQ(isChapterHeading(GetParam().line), GetParam().heading) << GetParam().line; }

// A heading needs its keyword and then a number: Roman, in digits, or in words, with THE allowed
// before an ordinal. The keyword alone, THE with nothing after it, or an ordinary sentence that
// happens to begin with Chapter is no heading.
INSTANTIATE_TEST_SUITE_P(Plain, Heading,
                         ::testing::Values(HeadingCase{"CHAPTER I", true}, HeadingCase{"Chapter 1", true},
                                           HeadingCase{"CHAPTER THE FIRST", true}, HeadingCase{"BOOK ONE", true},
                                           HeadingCase{"Chapter XII. The Storm", true}, HeadingCase{"PART TWO", true},
                                           HeadingCase{"Chapter twenty-one", true}, HeadingCase{"CHAPTER", false},
                                           HeadingCase{"Chapter and verse were quoted", false},
                                           HeadingCase{"The chapter ended", false}, HeadingCase{"BOOK THE", false}));

struct Imported {
  ParsedSource source;
  std::vector<std::string> warnings;
};

Imported imported(const std::string& text, const PlainOverrides& overrides = {}) {
  Imported result;
  const SourceErrors errors = importPlainText(text, overrides, result.source, result.warnings);
  // EXPECT and not ASSERT, since the ASSERT macros return without a value and cannot be used in a
  // function that returns one.
  EXPECT_FALSE(errors) << (errors ? errors.first().message : "");
  return result;
}

// The book's text as the reader shows its first screen, rows trimmed, empty rows dropped.
std::vector<std::string> firstScreen(const std::string& text) {
  const Imported book = imported(text);
  PressResult pressed = pressBook(book.source, std::nullopt);
  EXPECT_TRUE(pressed.book) << pressed.formatError;
  TemporaryFolder folder;
  const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    writeTextFile(folder.file(name), std::string(bytes.begin(), bytes.end()));
  };
  write("TXR314.DCO", pressed.book->files.bookFile);
  write("TXR314.TCO", pressed.book->files.streamFile);
  writeTextFile(folder.file("edition.txt"), writeEditionFile(pressed.book->edition));
  std::vector<std::string> rows;
  for (const std::string& row : readerScreen(folder.path(), "Enter")) {
    // A row of blanks gives npos and is dropped. Otherwise the length runs from the first to the
    // last character that is not blank: with these at 3 and 7, substr(3, 5).
    const std::size_t first = row.find_first_not_of(' ');
    if (first != std::string::npos) rows.push_back(row.substr(first, row.find_last_not_of(' ') - first + 1));
  }
  return rows;
}

const char* etext =
    "The Lantern\n\nby A. Writer\n\n1921\n\nCONTENTS\n\nCHAPTER I\nCHAPTER II\n\n"
    "CHAPTER I\n\nThe Harbour\n\n"
    "\"Come in,\" she said. It was _very_ late--past midnight.\n\n"
    "    The tide goes out,\n"
    "      the tide comes in.\n\n"
    "CHAPTER II\n\nThe Return\n\nThey returned.\n";

TEST(PlainImport, TakesTitleAuthorAndYearFromTheOpeningLines) {
  const Imported book = imported(etext);
  // The 11 characters of The Lantern are too long for a title while the 7 of Lantern fit, as the
  // next test shows. The cut falls back to a whole word, which leaves The, and a warning reports
  // it.
  EXPECT_EQ(book.source.edition.title, "The");
  EXPECT_EQ(book.source.edition.author, "A. Writer");
  EXPECT_EQ(book.source.edition.year, "1921");
  EXPECT_THAT(book.warnings, ElementsAre(HasSubstr("\"The Lantern\" is shortened to \"The\"")));
  // The chapter lines in the contents list must not count, or there would be four.
  ASSERT_EQ(book.source.chapters.size(), 2u);
  EXPECT_EQ(book.source.chapters[0].title, "The Harbour");
  EXPECT_EQ(book.source.chapters[1].title, "The Return");
}

TEST(PlainImport, OverridesReplaceTheOpeningLines) {
  const Imported book = imported(etext, {"Lantern", "Somebody Else", "1922"});
  EXPECT_EQ(book.source.edition.title, "Lantern");
  EXPECT_EQ(book.source.edition.author, "Somebody Else");
  EXPECT_EQ(book.source.edition.year, "1922");
  EXPECT_TRUE(book.warnings.empty());
}

TEST(PlainImport, ShortensALongAuthorAtAWordBoundary) {
  // The first 16 characters end inside Wollstonecraft, so the cut goes back to the blank before
  // it.
  EXPECT_EQ(shortenAtWord("Mary Wollstonecraft Shelley", 16), "Mary");
  EXPECT_EQ(shortenAtWord("Jane Austen", 16), "Jane Austen");
  // With no blank to go back to, the word itself is cut at the limit.
  EXPECT_EQ(shortenAtWord("Supercalifragilistic", 10), "Supercalif");
  // The first 7 characters end in a blank, which is dropped, while the double blank inside stays.
  EXPECT_EQ(shortenAtWord("Ab  cd   efghij", 7), "Ab  cd");
}

TEST(PlainImport, TurnsTheEtextConventionsIntoTheBooksCodes) {
  // The underscores vanish and the two hyphens become two line characters. firstScreen trims its
  // rows, so the indent of the verse is not checked here.
  EXPECT_THAT(firstScreen(etext), ElementsAre("CHAPTER I", "The Harbour",
                                              "\u201CCome in,\u201D she said. It was very late\u2500\u2500past midnight.",
                                              "The tide goes out,", "the tide comes in.", "CHAPTER II",
                                              "The Return", "They returned."));
}

TEST(PlainImport, WithoutHeadingsTheWholeTextIsOneChapter) {
  const Imported book = imported("A Title\n\nFirst paragraph here.\n\nSecond one.\n");
  ASSERT_EQ(book.source.chapters.size(), 1u);
  EXPECT_EQ(book.source.chapters[0].title, "A Title");
}

struct OpeningCase {
  const char* what;
  std::string text;
  const char* title;
  const char* author;
  const char* year;
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.what; }

class Opening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(Opening, GivesTitleAuthorAndYear) {
  const Imported book = imported(GetParam().text);
  EXPECT_EQ(book.source.edition.title, GetParam().title);
  EXPECT_EQ(book.source.edition.author, GetParam().author);
  EXPECT_EQ(book.source.edition.year, GetParam().year);
  // The notice is built from the title as shortened, not as the etext has it.
  EXPECT_EQ(book.source.edition.notice[0],
            std::string("You have been reading ") + GetParam().title + ", by " + GetParam().author + ".");
}

// Must stay above licensed, which is built from it: strings at namespace scope are initialised in
// the order they are defined.
const std::string chapterOne = "CHAPTER I\n\nIt begins.\n";
// The licence header and footer of the big collections, around the book's own text.
const std::string licensed =
    "The Archive eBook of Emma, by Jane Austen\n\nThis eBook is for the use of anyone anywhere.\n\n"
    "Title: Emma\n\nAuthor: Jane Austen\n\nRelease date: August 1, 1994 [eBook #158]\n"
    "                Most recently updated: December 14, 2021\n\nLanguage: English\n\n"
    "*** START OF THE ARCHIVE EBOOK EMMA ***\n\nProduced by a volunteer\n\n\nEMMA\n\nBy Jane Austen\n\n\n" +
    chapterOne + "\nEnd of the Archive eBook of Emma, by Jane Austen\n\n*** END OF THE ARCHIVE EBOOK EMMA ***\n\n"
    "Updated editions will replace the previous one.\n";

// The full stop that ends a by line is not part of the author. From the release date comes 1994,
// not the later year of the update nor the number in brackets. A year in the opening, 1921, wins
// over a release date of 2004. Without a year the field stays empty.
INSTANTIATE_TEST_SUITE_P(
    Plain, Opening,
    ::testing::Values(
        OpeningCase{"by alone, the author on the next non-empty line",
                    "THE LANTERN\n\nby\n\nA. Writer\n\n1921\n\n" + chapterOne, "THE", "A. Writer", "1921"},
        OpeningCase{"a by line", "Lantern\n\nBY A. WRITER.\n\n" + chapterOne, "Lantern", "A. WRITER", ""},
        OpeningCase{"header fields and a release date", licensed, "Emma", "Jane Austen", "1994"},
        OpeningCase{"the opening's year before the release date",
                    "Title: Lantern\nAuthor: A. Writer\nRelease date: 2004\n\nLondon, 1921\n\n" + chapterOne, "Lantern",
                    "A. Writer", "1921"}));

// The book's stored text, the help page left out, a blank between two words as the reader puts it.
std::string shownText(const ParsedSource& source) {
  std::vector<ShownToken> tokens;
  EXPECT_FALSE(storedTokensOf(source, tokens));
  std::string text;
  bool help = true;
  bool afterWord = false;
  for (const ShownToken& token : tokens) {
    // A blank goes only between two words in a row; marks bring whatever spacing they have in
    // their own bytes.
    if (!help && token.word && afterWord) text += ' ';
    if (!help) text.append(token.bytes.begin(), token.bytes.end());
    afterWord = token.word;
    // Comes after the append, so the token that closes the help page is still left out. Once
    // false, help stays false.
    help = help && token.boundaryAfter != BoundaryKind::HelpEnd;
  }
  return text;
}

TEST(PlainImport, LeavesTheLicenceHeaderAndFooterOut) {
  const std::string text = shownText(imported(licensed).source);
  // Without this check an empty text would pass all the searches below.
  EXPECT_THAT(text, HasSubstr("begins"));
  for (const char* licence : {"eBook", "START", "END", "Updated", "anyone"}) EXPECT_THAT(text, Not(HasSubstr(licence)));
}

TEST(PlainImport, WithoutHeadingsTheTextStartsAfterTheOpening) {
  const Imported book = imported("Lantern\n\nby\nA. Writer\n\nThe story starts here.\n");
  EXPECT_EQ(book.source.edition.author, "A. Writer");
  EXPECT_THAT(shownText(book.source), Not(HasSubstr("Writer")));
  EXPECT_THAT(shownText(book.source), HasSubstr("story starts here"));
}

TEST(PlainImport, WarnsWhenNoAuthorOrTitleIsFound) {
  const Imported book = imported("\n\n" + chapterOne);
  EXPECT_THAT(book.warnings, ElementsAre(HasSubstr("no title was found"), HasSubstr("no author was found")));
  EXPECT_EQ(book.source.edition.notice[0], "You have been reading this book.");
  // Without a title, text before any heading is a chapter without one, as a source says it.
  const Imported untitled = imported("The Lantern\n\nIt was late.\n", {std::string(), std::nullopt, std::nullopt});
  // The empty string given as title is an override, unlike nullopt, so the first line is not taken
  // as the title and the chapter has none either.
  ASSERT_EQ(untitled.source.chapters.size(), 1u);
  EXPECT_EQ(untitled.source.chapters[0].title, std::nullopt);
}

TEST(PlainImport, RefusesATextWithNothingAfterItsOpening) {
  for (const char* text : {"", "\n\n\n", "The Lantern\n\nby A. Writer\n\n1921\n"}) {
    ParsedSource source;
    std::vector<std::string> warnings;
    const SourceErrors errors = importPlainText(text, {}, source, warnings);
    ASSERT_TRUE(errors) << text;
    EXPECT_EQ(errors.first().message, "there is no text to press after the title and author lines");
  }
}

TEST(PlainImport, RefusesAnEditionTextWithACharacterWithoutACode) {
  struct Case {
    const char* text;
    PlainOverrides overrides;
    const char* message;
  };
  // The faults reach the edition by different ways: two through header fields, the third through
  // an override, which is checked just like the text.
  const Case cases[] = {
      {"Title: Nine\x01\n\nText.\n", {}, "the title has a character the book cannot show"},
      {"Author: Wr\u20ACter\n\nText.\n", {}, "the author has a character the book cannot show"},
      {"A Title\n\nText.\n", {std::nullopt, std::nullopt, "19\u20AC"}, "the year has a character the book cannot show"},
  };
  for (const Case& c : cases) {
    ParsedSource source;
    std::vector<std::string> warnings;
    const SourceErrors errors = importPlainText(c.text, c.overrides, source, warnings);
    ASSERT_TRUE(errors) << c.text;
    EXPECT_EQ(errors.first().message, c.message);
  }
}

TEST(PlainImport, ReportsEveryCharacterWithoutACodeAtItsPlace) {
  ParsedSource source;
  std::vector<std::string> warnings;
  const SourceErrors errors =
      importPlainText("Title\n\nCHAPTER I\n\n9\u20AC and \u0142\u0142.\n\nNo \u20AC.\n", {}, source, warnings);
  ASSERT_EQ(errors.list.size(), 4u);
  const auto place = [](const SourceError& error) { return std::to_string(error.at.line) + ":" + std::to_string(error.at.column); };
  EXPECT_EQ(describeSourceErrors(errors, place),
            "5:2: the character U+20AC has no code in the book's character set\n"
            "5:8: the character U+0142 has no code in the book's character set\n"
            "5:9: the character U+0142 has no code in the book's character set\n"
            "7:4: the character U+20AC has no code in the book's character set\n");
  // The last argument limits how many errors are written out; of the 4, one is shown and 3 are
  // counted.
  EXPECT_EQ(describeSourceErrors(errors, place, 1),
            "5:2: the character U+20AC has no code in the book's character set\n... and 3 more\n");
}

TEST(PlainImport, RefusesACharacterWithoutACodeAtItsPlace) {
  ParsedSource source;
  std::vector<std::string> warnings;
  const SourceErrors errors = importPlainText("Title\n\nCHAPTER I\n\nA price of 9\u20AC here.\n", {}, source, warnings);
  ASSERT_TRUE(errors);
  EXPECT_EQ(errors.first().at.line, 5u);
  // The 9 is the twelfth character of its line, so the euro sign is the thirteenth.
  EXPECT_EQ(errors.first().at.column, 13u);
}

}  // namespace
}  // namespace txr::press::testing
