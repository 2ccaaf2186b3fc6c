// Checkpoints stand only where the layout restarts as reading forward arrives there: paging
// back, which lays out again from a checkpoint, must give back the screens paging forward
// showed; the help page is exactly the first screen; each chapter entry starts at its heading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "press/check/help_check.h"
#include "press/generator/book_generator.h"
#include "press/source/help_page.h"
#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

std::string keys(unsigned pageDowns, const std::string& then = "") {
  std::string script = "Enter";
  for (unsigned i = 0; i < pageDowns; ++i) script += " PgDn";
  return script + " " + then;
}

TEST(Checkpoints, PagingBackGivesTheScreensPagingForwardShowed) {
  GeneratorOptions options;
  options.seed = 5;
  options.words = 2500;
  options.chapters = 3;
  TemporaryFolder folder;
  const PressedBook book = pressInto(generateBookSource(options), folder.path());
  ASSERT_GT(book.plan.spreadCheckpoints, 20u);
  std::vector<std::vector<std::string>> forward;
  for (unsigned k = 0;; ++k) {
    forward.push_back(readerScreen(folder.path(), keys(k)));
    if (k > 0 && forward[k] == forward[k - 1]) break;  // the end of the book
    ASSERT_LT(k, 200u);
  }
  ASSERT_GT(forward.size(), 10u);
  for (unsigned k = 1; k + 1 < forward.size(); ++k) {
    EXPECT_EQ(readerScreen(folder.path(), keys(k, "PgUp")), forward[k - 1]) << "page " << k;
  }
}

TEST(Checkpoints, StandInOrderFarEnoughApart) {
  GeneratorOptions options;
  options.seed = 11;
  options.words = 20000;
  options.chapters = 50;
  const Pressed pressed = pressSource(generateBookSource(options));
  ASSERT_TRUE(pressed.book) << pressed.error;
  const CheckpointPlan& plan = pressed.book->plan;
  EXPECT_EQ(plan.tokens[0], 0u);
  EXPECT_EQ(plan.chapters.size(), maxChapterEntries);
  EXPECT_EQ(plan.chapters.front().checkpoint, 1u);
  for (unsigned i = 1; i < checkpoints; ++i) EXPECT_GT(plan.tokens[i], plan.tokens[i - 1] + 40) << i;
  EXPECT_LT(plan.tokens[checkpoints - 1], plan.endOfBook);
  // 50 chapters in 34 entries: entries hold one or two chapters, titled by range when two.
  unsigned next = 1;
  for (const ChapterEntry& entry : plan.chapters) {
    EXPECT_EQ(entry.firstChapter, next);
    EXPECT_LE(entry.lastChapter, entry.firstChapter + 1);
    if (entry.lastChapter > entry.firstChapter) {
      EXPECT_EQ(entry.title, "Chapters " + std::to_string(entry.firstChapter) + "-" + std::to_string(entry.lastChapter));
    }
    next = entry.lastChapter + 1;
  }
  EXPECT_EQ(next, 51u);
}

TEST(Checkpoints, SmallBooksRestTheirSpareCheckpointsBeforeTheEndCode) {
  const Pressed pressed = pressSource(withHeader("# One\n\nA short book. It ends soon."));
  ASSERT_TRUE(pressed.book) << pressed.error;
  const CheckpointPlan& plan = pressed.book->plan;
  EXPECT_EQ(plan.chapters.size(), 1u);
  EXPECT_EQ(plan.restingCheckpoints, 33u);
  EXPECT_EQ(plan.tokens[checkpoints - 1], plan.endOfBook - 1);
}

TEST(HelpPage, IsExactlyTheFirstScreenAndReadingStartsAfterIt) {
  TemporaryFolder folder;
  pressInto(withHeader("# First Chapter\n\nThe text begins here."), folder.path());
  const std::vector<std::string> help = readerScreen(folder.path(), "F1");
  const auto& rows = defaultHelpRows();
  EXPECT_THAT(help[0], ::testing::HasSubstr("Keys of this reader"));
  EXPECT_EQ(help[2].substr(0, 18), "  PgDn      the ne");
  EXPECT_EQ(help[rows.size() - 1].find("Press any key"), 21u);
  EXPECT_EQ(help[24].substr(69, 10), "1.56 JUL95");
  const std::vector<std::string> reading = readerScreen(folder.path(), "Enter");
  EXPECT_THAT(reading[0], ::testing::HasSubstr("First Chapter"));
  EXPECT_THAT(reading[2], ::testing::HasSubstr("The text begins here."));
}

TEST(HelpPage, TheReaderItselfMeasuresItCellByCell) {
  const std::string rows = "one two three four five six seven eight nine ten\neleven twelve thirteen fourteen\n";
  const std::string source = withHeader("@help\n^ Centred\n  Keys -- and\\tmore\n---\n***\n>> right\n" + rows + "@end\n\nText.");
  TemporaryFolder folder;
  pressInto(source, folder.path());
  ParsedSource parsed;
  ASSERT_FALSE(parseBookSource(source, parsed));
  EXPECT_EQ(checkHelpPage(folder.path(), parsed.stream), "");
  // A help page that differs from the book's by one cell is found.
  ParsedSource other;
  ASSERT_FALSE(parseBookSource(withHeader("@help\n^ Centred\n  Keys -- and\\tmorE\n---\n***\n>> right\n" + rows + "@end\n\nText."), other));
  EXPECT_EQ(checkHelpPage(folder.path(), other.stream), "the reader lays the help page out differently: row 2, column 21");
}

TEST(Chapters, EachChapterStartsAtItsHeading) {
  std::string body;
  for (int c = 1; c <= 3; ++c) {
    body += "# Heading " + std::to_string(c) + "\n\n";
    for (int p = 0; p < 40; ++p) body += "Some words of chapter " + std::to_string(c) + " go on and on here.\n\n";
  }
  TemporaryFolder folder;
  pressInto(withHeader(body), folder.path());
  // Each chapter has 42 rows: two screens down lies inside chapter 2.
  EXPECT_THAT(readerScreen(folder.path(), "Enter PgDn PgDn")[0], ::testing::HasSubstr("chapter 2"));
  EXPECT_THAT(readerScreen(folder.path(), "Enter PgDn PgDn Home")[0], ::testing::HasSubstr("Heading 2"));
  EXPECT_THAT(readerScreen(folder.path(), "Enter End PgDn")[0], ::testing::HasSubstr("Heading 2"));
  // End shows the rows before the next heading: the text, then the empty row above the heading.
  const std::vector<std::string> end = readerScreen(folder.path(), "Enter End");
  EXPECT_THAT(end[23], ::testing::HasSubstr("chapter 1"));
  EXPECT_EQ(end[24].find_first_not_of(' '), std::string::npos);
}

}  // namespace
}  // namespace txr::press::testing
