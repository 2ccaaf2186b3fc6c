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

struct HeadingCase {
  const char* line;
  bool heading;
};

class Heading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(Heading, IsRecognised) { EXPECT_EQ(isChapterHeading(GetParam().line), GetParam().heading) << GetParam().line; }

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
  const auto error = importPlainText(text, overrides, result.source, result.warnings);
  EXPECT_FALSE(error) << (error ? error->message : "");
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
  EXPECT_EQ(book.source.edition.title, "The");
  EXPECT_EQ(book.source.edition.author, "A. Writer");
  EXPECT_EQ(book.source.edition.year, "1921");
  EXPECT_THAT(book.warnings, ElementsAre(HasSubstr("\"The Lantern\" is shortened to \"The\"")));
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
  EXPECT_EQ(shortenAtWord("Mary Wollstonecraft Shelley", 16), "Mary");
  EXPECT_EQ(shortenAtWord("Jane Austen", 16), "Jane Austen");
  EXPECT_EQ(shortenAtWord("Supercalifragilistic", 10), "Supercalif");
}

TEST(PlainImport, TurnsTheEtextConventionsIntoTheBooksCodes) {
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

TEST(PlainImport, RefusesACharacterWithoutACodeAtItsPlace) {
  ParsedSource source;
  std::vector<std::string> warnings;
  const auto error = importPlainText("Title\n\nCHAPTER I\n\nA price of 9\u20AC here.\n", {}, source, warnings);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->at.line, 5u);
  EXPECT_EQ(error->at.column, 13u);
}

}  // namespace
}  // namespace txr::press::testing
