// The whole check passes on the small books that each show one way the layout can go wrong,
// and on generated books full of notes, in verse and in aligned lines.
#include <gtest/gtest.h>

#include "press/check/book_check.h"
#include "support/generated_book.h"
#include "support/note_books.h"

namespace txr::press::testing {
namespace {

using txr::testing::TestBook;
using txr::testing::TestBookSpec;
using txr::testing::TokenList;

// Lays out books made from hand-picked tokens or from a seeded generator, and expects the whole
// layout check to find no failure in them. SmallBook pairs a test's name with a function rather
// than with a token list, so the tokens are made when the test runs. Both suites take the same
// path: a TestBook supplies the folder and the edition, checkBook reads them, and the report is
// printed when it holds a failure.
struct SmallBook {
  const char* name;
  TokenList (*tokens)();
};

class SmallBooks : public ::testing::TestWithParam<SmallBook> {};

TEST_P(SmallBooks, PassTheWholeCheck) {
  const TestBook book(TestBookSpec{{}, {{"One", GetParam().tokens()}}, false});
  const CheckReport report = checkBook(book.folder(), book.edition(), CheckScope::Whole);
  EXPECT_TRUE(report.failures.empty()) << describeReport(report, 20);
  // Ten screens or more over the nine settings of the whole check: without this, a check that laid
  // out nothing would pass too.
  EXPECT_GT(report.screens, 9u);
}

// GoogleTest would otherwise number these tests 0 to 7. The names must be unique.
std::string bookName(const ::testing::TestParamInfo<SmallBook>& book) { return book.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Faults, SmallBooks,
    ::testing::Values(SmallBook{"CarriedLastWord", txr::testing::bookEndingInACarriedWord},
                      SmallBook{"NoteAfterAFullRow", txr::testing::noteAfterAFullRow},
                      SmallBook{"NoteAfterAnOverrunningWord", txr::testing::noteAfterAnOverrunningWord},
                      SmallBook{"NoteAfterAFullVerseRow", txr::testing::noteAfterAFullVerseRow},
                      SmallBook{"NoteAfterAQuotedVerse", txr::testing::noteAfterAQuotedVerse},
                      SmallBook{"NoteWithAHyphenAtARowEnd", txr::testing::noteWithAHyphenAtARowEnd},
                      SmallBook{"NoteClosingPastItsRowInAVerse", txr::testing::noteClosingPastItsRowInAVerse},
                      SmallBook{"RightAlignedLineWithANote", txr::testing::rightAlignedLineWithANote}),
    bookName);

class NotesHeavyBooks : public ::testing::TestWithParam<unsigned> {};

TEST_P(NotesHeavyBooks, PassTheWholeCheck) {
  // The parameter is the seed; the other values stay fixed, so the four books differ by seed
  // alone.
  const TestBook book(txr::testing::generatedBook({GetParam(), 3, 24, true}));
  const CheckReport report = checkBook(book.folder(), book.edition(), CheckScope::Whole);
  EXPECT_TRUE(report.failures.empty()) << describeReport(report, 20);
}

INSTANTIATE_TEST_SUITE_P(Seeds, NotesHeavyBooks, ::testing::Values(1U, 2U, 3U, 4U));

}  // namespace
}  // namespace txr::press::testing
