// The edition file: what is written reads back the same, the reader gets its texts in codes
// padded to their widths, and a damaged file is refused with the line at fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "startup/edition_file.h"

namespace txr::testing {
namespace {

// Exercises reading, writing and parsing of edition files, all starting from one valid sample. The
// sample goes through readEditionFile and writeEditionFile for the round trip, and through
// parseEdition for the fixed-width form the reader uses. The failure table alters it with
// damaged() and expects an exact message. Those messages count lines from 1, with the comment and
// the blank line included, so a line added to or moved within the sample shifts the expected
// numbers.
const char* const goodFile =
    "# a comment\n"
    "title \"Kell Point\"\n"
    "\n"
    "author\t\"Mara \\\"M\\\" L\\\\nd\"   # trailing comment\r\n"
    "year \"\"\n"
    "notice \"Ångström\"\n"
    "notice \"\"\n"
    "notice \"three\"\n"
    "chapter 1 \"The First\"\n"
    "chapter 4\n"
    "chapter 34 \"Last\"\n"
    "end 35\n";

TEST(EditionFile, ReadsWhatItWritesAndWritesWhatItRead) {
  std::string error;
  const std::optional<EditionFile> read = readEditionFile(goodFile, error);
  ASSERT_TRUE(read) << error;
  // The escapes are resolved on reading: the name ends in a backslash followed by "nd", not in a
  // line break.
  EXPECT_EQ(read->texts.author, "Mara \"M\" L\\nd");
  EXPECT_EQ(read->texts.notice[0], "Ångström");
  ASSERT_EQ(read->chapters.size(), 3U);
  EXPECT_EQ(read->chapters[1].checkpoint, 4U);
  // A chapter line without a quoted text has no title at all, which is different from an empty
  // one; it is written back as a bare "chapter 4".
  EXPECT_EQ(read->chapters[1].title, std::nullopt);
  EXPECT_EQ(read->chapters[2].title, "Last");

  const std::string written = writeEditionFile(*read);
  EXPECT_THAT(written, ::testing::HasSubstr("author \"Mara \\\"M\\\" L\\\\nd\"\n"));
  EXPECT_THAT(written, ::testing::HasSubstr("chapter 4\nchapter 34 \"Last\"\nend 35\n"));
  const std::optional<EditionFile> again = readEditionFile(written, error);
  ASSERT_TRUE(again) << error;
  // The author line loses its tab, trailing comment and carriage return in the first writing, so
  // the result can't be compared with goodFile. Comparing the second writing with the first shows
  // that nothing more changes.
  EXPECT_EQ(writeEditionFile(*again), written);
}

TEST(EditionFile, GivesTheReaderCodesPaddedToTheirWidths) {
  const EditionParseResult parsed = parseEdition(goodFile);
  ASSERT_EQ(parsed.error, "");
  const Edition& edition = parsed.edition;
  // "Kell Point" fills the ten characters of the title exactly, while the empty year becomes four
  // blanks.
  EXPECT_EQ(std::string(edition.title.begin(), edition.title.end()), "Kell Point");
  EXPECT_EQ(std::string(edition.year.begin(), edition.year.end()), "    ");
  // Å and ö are codes 0x8F and 0x94 of the character set.
  EXPECT_EQ(std::string(edition.noticeLine1.begin(), edition.noticeLine1.begin() + 9), "\x8Fngstr\x94m ");
  EXPECT_EQ(edition.chapterCount, 3);
  // The three starting checkpoints are followed by the end line's number, so the last chapter has
  // an upper bound like the others: 34 is closed by 35.
  EXPECT_EQ((std::vector<int>(edition.boundaries.begin(), edition.boundaries.begin() + 4)), (std::vector<int>{1, 4, 34, 35}));
  EXPECT_EQ((std::vector<bool>{edition.titled[0], edition.titled[1], edition.titled[2]}), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(edition.titleLengths[0], 9);
  EXPECT_EQ(std::string(edition.titles[0].begin(), edition.titles[0].begin() + 9), "The First");
}

// The good file with one line replaced (or, with an empty `line`, with `by` added at the end).
std::string damaged(const std::string& line, const std::string& by) {
  std::string text = goodFile;
  if (line.empty()) return text + by;
  // Just the first occurrence is replaced, so `line` must be long enough to hit the intended
  // place. To drop a line whole, its line feed has to be part of `line`.
  const std::size_t at = text.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  return text.replace(at, line.size(), by);
}

TEST(EditionFile, NamesTheLineAtFault) {
  const std::string thirtyFive = [] {
    std::string chapters;
    for (int c = 1; c <= 34; ++c) chapters += "chapter " + std::to_string(c) + "\n";
    return chapters;
  }();
  // The length cases go one character over: 11 for a title of 10, 29 for a notice line of 28, 30
  // for a chapter title of 29. In the case that ends in a backslash and a quote, that quote
  // belongs to the text, so the closing one is missing. Messages without a line number are about
  // items absent from the file; an empty file lacks them all and gets the first of these messages.
  const std::pair<std::string, std::string> cases[] = {
      {damaged("title \"Kell Point\"", "title \"Kell Point"), "line 2: the text has no closing double quote"},
      {damaged("title \"Kell Point\"", "title Kell"), "line 2: a text in double quotes is expected"},
      {damaged("notice \"three\"", "notice \"a\\tb\""), "line 8: only \\\" and \\\\ may follow a backslash"},
      {damaged("notice \"three\"", "notice \"a\\\""), "line 8: the text has no closing double quote"},
      {damaged("notice \"three\"", "notice \"€\""), "line 8: a character of the text has no code"},
      {damaged("notice \"three\"", "notice \"\xC3\""), "line 8: a character of the text has no code"},
      {damaged("title \"Kell Point\"", "title \"Kell Points\""), "line 2: the text is longer than 10 characters"},
      {damaged("notice \"three\"", "notice \"" + std::string(29, 'n') + "\""), "line 8: the text is longer than 28 characters"},
      {damaged("chapter 34 \"Last\"", "chapter 30 \"" + std::string(30, 't') + "\""),
       "line 11: the text is longer than 29 characters"},
      {damaged("year \"\"", "title \"Again\""), "line 5: a second title line"},
      {damaged("chapter 1 \"The First\"", "notice \"four\""), "line 9: the closing notice has three lines"},
      {damaged("chapter 1 \"The First\"", "chapter 0"), "line 9: a chapter starts at a checkpoint from 1 to 34"},
      {damaged("chapter 34 \"Last\"", "chapter 35"), "line 11: a chapter starts at a checkpoint from 1 to 34"},
      {damaged("chapter 34 \"Last\"", "chapter x"), "line 11: a chapter starts at a checkpoint from 1 to 34"},
      {damaged("chapter 34 \"Last\"", "chapter 4"), "line 11: chapters must start at ascending checkpoints"},
      {damaged("chapter 1 \"The First\"\nchapter 4\nchapter 34 \"Last\"\n", thirtyFive + "chapter 35\n"),
       "line 43: a chapter starts at a checkpoint from 1 to 34"},
      {damaged("end 35", "end 34"), "line 12: the end line names checkpoint entry 35"},
      {damaged("", "chapter 40\n"), "line 13: nothing may follow the end line"},
      {damaged("year \"\"", "colour \"red\""), "line 5: unknown item 'colour'"},
      {damaged("chapter 4", "chapter 4 \"a\" \"b\""), "line 10: unexpected text after the item"},
      {damaged("year \"\"\n", ""), "the title, author and year are all needed"},
      {damaged("notice \"\"\n", ""), "the closing notice needs three lines"},
      {damaged("chapter 1 \"The First\"\nchapter 4\nchapter 34 \"Last\"\n", ""), "at least one chapter is needed"},
      {damaged("end 35\n", ""), "the end line is missing"},
      {"", "the title, author and year are all needed"},
  };
  for (const auto& [text, message] : cases) {
    // A fresh string for each case keeps the message of an earlier one from matching by accident.
    std::string error;
    EXPECT_FALSE(readEditionFile(text, error)) << text;
    EXPECT_EQ(error, message) << text;
    EXPECT_EQ(parseEdition(text).error, message);
  }
}

}  // namespace
}  // namespace txr::testing
