// The layout check passes on books the press makes, and names what fails, where, in a book
// made wrong on purpose: a checkpoint where the layout does not restart, a short help page,
// a word wider than the narrowest line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "press/check/book_check.h"
#include "press/generator/book_generator.h"
#include "startup/edition_file.h"
#include "support/program_files.h"
#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

using ::testing::AllOf;
using ::testing::Field;
using ::testing::HasSubstr;

Edition editionIn(const std::string& folder) {
  const EditionParseResult edition = parseEdition(readTextFile(folder + "/edition.txt"));
  EXPECT_EQ(edition.error, "");
  return edition.edition;
}

using BookChange = std::function<void(std::vector<ShownToken>& tokens, CheckpointPlan& plan)>;

// Presses `source` as the press does, with `change` made to the stored tokens and the
// checkpoints before the classes and the files are made.
PressedBook pressChanged(const std::string& source, const std::string& folder, const BookChange& change) {
  PressedBook book = pressInto(source, folder);
  change(book.tokens, book.plan);
  book.classed = assignClasses(book.tokens);
  const EncodeResult encoded = encodeBook(bookContentOf(book, std::nullopt));
  EXPECT_TRUE(encoded.book) << encoded.error;
  if (!encoded.book) return book;
  writeTextFile(folder + "/TXR314.DCO", std::string(encoded.book->bookFile.begin(), encoded.book->bookFile.end()));
  writeTextFile(folder + "/TXR314.TCO", std::string(encoded.book->streamFile.begin(), encoded.book->streamFile.end()));
  return book;
}

std::string generated(std::uint64_t seed, std::uint32_t words, std::uint32_t chapters) {
  GeneratorOptions options;
  options.seed = seed;
  options.words = words;
  options.chapters = chapters;
  return generateBookSource(options);
}

TEST(BookCheck, PassesOnTheSampleBook) {
  const TemporaryFolder folder;
  txr::testing::copySampleBook(folder.path());
  const CheckReport report = checkBook(folder.path(), editionIn(folder.path()), CheckScope::Whole);
  EXPECT_TRUE(report.failures.empty()) << describeReport(report, 20);
  EXPECT_THAT(describeReport(report, 20), ::testing::StartsWith("passed: 9 settings, "));
  EXPECT_EQ(report.settings, 9u);
  EXPECT_GT(report.lines, 400u);
}

struct GeneratedCase {
  std::uint64_t seed;
  std::uint32_t words;
  std::uint32_t chapters;
};

class GeneratedBooks : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedBooks, PassTheWholeCheck) {
  const GeneratedCase c = GetParam();
  TemporaryFolder folder;
  const PressedBook book = pressInto(generated(c.seed, c.words, c.chapters), folder.path());
  const CheckReport report = checkBook(folder.path(), editionIn(folder.path()), CheckScope::Whole);
  EXPECT_TRUE(report.failures.empty()) << describeReport(report, 20);
  EXPECT_GT(report.screens, 9u * book.plan.tokens[34] / 250);
}

// The first book fills the stream to within a few per cent of its capacity.
INSTANTIATE_TEST_SUITE_P(Press, GeneratedBooks,
                         ::testing::Values(GeneratedCase{1, 108000, 12}, GeneratedCase{7, 30000, 30},
                                           GeneratedCase{11, 4000, 2}));

// A book ending in a heading ends in an empty line after the heading's line break, where the
// checkpoints left over rest: a seek there composes that empty line whatever the state.
class BooksEndingInAHeading : public ::testing::TestWithParam<std::string> {};

TEST_P(BooksEndingInAHeading, PassTheWholeCheck) {
  TemporaryFolder folder;
  pressInto(withHeader(GetParam()), folder.path());
  const CheckReport report = checkBook(folder.path(), editionIn(folder.path()), CheckScope::Whole);
  EXPECT_TRUE(report.failures.empty()) << describeReport(report, 20);
}

std::string paragraphs(unsigned count) {
  std::string text;
  for (unsigned p = 1; p <= count; ++p) text += "Paragraph " + std::to_string(p) + " of the text.\n\n";
  return text;
}

// The last ends a chapter of its own, some screens after the first.
INSTANTIATE_TEST_SUITE_P(Sources, BooksEndingInAHeading,
                         ::testing::Values("Text.\n\n# A\n", "Text one.\n\nText two.\n\n# A\n", "Text.\n\n# Ab\n",
                                           paragraphs(60) + "# A\n"));

// With the empty last line alone on the screen, the redisplay seeks the checkpoints resting
// there, and Up and PgUp lay out from the last one before them: each gives the screens read.
TEST(BooksEndingInAHeading, KeepTheScreenWhoseTopIsTheEmptyLastLine) {
  TemporaryFolder folder;
  pressInto(withHeader(paragraphs(48) + "# A\n"), folder.path());
  const std::string atEnd = "Enter PgDn PgDn";
  const ReaderView before = readerView(folder.path(), "Enter PgDn");
  const ReaderView end = readerView(folder.path(), atEnd);
  ASSERT_THAT(before.text.back(), ::testing::HasSubstr(" A "));
  ASSERT_EQ(end.text, std::vector<std::string>(screenRows, std::string(screenColumns, ' ')));
  for (const char* keys : {" M Enter", " End", " PgDn"}) {
    const ReaderView after = readerView(folder.path(), atEnd + keys);
    EXPECT_EQ(after.text, end.text) << keys;
    EXPECT_EQ(after.attributes, end.attributes) << keys;
  }
  EXPECT_EQ(readerView(folder.path(), atEnd + " PgUp").text, before.text);
  EXPECT_EQ(readerView(folder.path(), atEnd + " Up").text[0], before.text.back());
}

// A spread checkpoint moved one token on, into the middle of a line.
TEST(BookCheck, NamesACheckpointWhereTheLayoutDoesNotRestart) {
  TemporaryFolder folder;
  unsigned moved = 0;
  const PressedBook book = pressChanged(generated(3, 6000, 3), folder.path(), [&](auto&, CheckpointPlan& plan) {
    for (unsigned c = 2; c + 1 < checkpoints && moved == 0; ++c) {
      const bool chapterStart = std::any_of(plan.chapters.begin(), plan.chapters.end(),
                                            [c](const ChapterEntry& entry) { return entry.checkpoint == c; });
      if (!chapterStart && plan.tokens[c] + 1 < plan.tokens[c + 1]) moved = c;
    }
    ++plan.tokens[moved];
  });
  ASSERT_GT(moved, 0u);
  const std::uint32_t token = book.plan.tokens[moved];
  const CheckReport report = checkBook(folder.path(), editionIn(folder.path()), CheckScope::Quick);
  ASSERT_EQ(report.failures.size(), 1u) << describeReport(report, 20);
  EXPECT_EQ(report.failures[0].token, token);
  EXPECT_GT(report.failures[0].chapter, 0u);
  EXPECT_THAT(report.failures[0].what, HasSubstr("checkpoint " + std::to_string(moved)));
  // Every setting of the whole check finds it; paging back from behind it fails too.
  const CheckReport whole = checkBook(folder.path(), editionIn(folder.path()), CheckScope::Whole);
  EXPECT_EQ(std::count_if(whole.failures.begin(), whole.failures.end(),
                          [&](const CheckFailure& failure) {
                            return failure.token == token && failure.what == report.failures[0].what;
                          }),
            9);
  EXPECT_THAT(describeReport(whole, 50), HasSubstr("chapter " + std::to_string(report.failures[0].chapter) + ", token " +
                                                   std::to_string(token) + ", margins 19/19, notes mode 2: no line begins"));
}

TEST(BookCheck, NamesAHelpPageOfTwentyFourRows) {
  TemporaryFolder folder;
  pressChanged(withHeader("# One\n\nThe text. It ends here."), folder.path(), [](std::vector<ShownToken>& tokens, auto&) {
    // The first line break of the help page goes: two rows become one.
    for (ShownToken& token : tokens) {
      const auto at = std::find(token.bytes.begin(), token.bytes.end(), '|');
      if (!token.word && at != token.bytes.end()) {
        *at = ' ';
        return;
      }
    }
  });
  const CheckReport report = checkBook(folder.path(), editionIn(folder.path()), CheckScope::Quick);
  EXPECT_THAT(report.failures, ::testing::Contains(AllOf(Field(&CheckFailure::what, "the help page fills 24 rows, not 25"),
                                                         Field(&CheckFailure::chapter, 0u))))
      << describeReport(report, 20);
}

TEST(BookCheck, NamesEachLineCutAtTheWidthWithItsSetting) {
  std::string body = "# One\n\n";
  for (int p = 0; p < 30; ++p) body += "Some words of the text go on here.\n\n";
  body += "A few words and then " + std::string(45, 'w') + " and more words after it.";
  TemporaryFolder folder;
  pressInto(withHeader(body), folder.path());
  const CheckReport report = checkBook(folder.path(), editionIn(folder.path()), CheckScope::Whole);
  ASSERT_EQ(report.failures.size(), 3u) << describeReport(report, 20);
  for (const CheckFailure& failure : report.failures) {
    EXPECT_EQ(failure.setting.leftMargin, 19u);
    EXPECT_EQ(failure.chapter, 1u);
    EXPECT_EQ(failure.token, report.failures[0].token);
    EXPECT_EQ(failure.what, "a line is cut at the text width: no break opportunity in 42 cells");
  }
  // The line that holds the long word, not the screen it is on.
  EXPECT_GT(report.failures[0].token, 30u * 8);
}

}  // namespace
}  // namespace txr::press::testing
