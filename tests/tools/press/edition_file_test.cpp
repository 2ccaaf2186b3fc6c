// The edition file: what the press writes reads back the same, and malformed lines are named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "press/edition/edition_file.h"

namespace txr::press::testing {
namespace {

// Writes an edition out, reads it back and writes it again, then feeds the reader malformed texts
// and compares its messages. The values hold quotes, a backslash, an empty notice line and a
// chapter without a title, which the writer must escape or leave out and the reader must restore.
TEST(EditionFile, ReadsBackWhatIsWritten) {
  EditionFile edition;
  edition.texts = {"Kell Point", "Mara \"M\" Lind", "1995", {"line \\ one", "", "three"}};
  edition.chapters = {{1, "The \"First\""}, {4, std::nullopt}, {30, "Last"}};
  const std::string text = writeEditionFile(edition);
  EXPECT_THAT(text, ::testing::HasSubstr("author \"Mara \\\"M\\\" Lind\"\n"));
  EXPECT_THAT(text, ::testing::HasSubstr("chapter 4\n"));
  EXPECT_THAT(text, ::testing::HasSubstr("end 35\n"));
  std::string error;
  const std::optional<EditionFile> back = readEditionFile(text, error);
  ASSERT_TRUE(back) << error;
  // Comparing the two texts covers all that the writer puts out; the checks below look at the
  // values themselves, since a loss made in writing would leave both texts equal.
  EXPECT_EQ(writeEditionFile(*back), text);
  EXPECT_EQ(back->texts.notice[0], "line \\ one");
  EXPECT_EQ(back->chapters[1].title, std::nullopt);
}

TEST(EditionFile, NamesTheLineThatIsWrong) {
  const char* cases[][2] = {
      {"title \"x\nchapter 1\nend 35\n", "line 1: an unterminated string"},
      {"chapter 2\nchapter 1\nend 35\n", "line 2: chapters must ascend"},
      {"chapter 35\nend 35\n", "line 1: a chapter's checkpoint lies between 1 and 34"},
      {"colour \"red\"\nchapter 1\nend 35\n", "line 1: unknown item 'colour'"},
      {"chapter 1 \"a\" extra\nend 35\n", "line 1: unexpected text after the item"},
      {"title \"x\"\n", "the edition needs at least one chapter and an end line"},
  };
  // Lines count from 1. The last case names none, because what it lacks belongs to no line.
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(readEditionFile(text, error)) << text;
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace txr::press::testing
