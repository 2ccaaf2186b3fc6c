// The copy command from C to the file it writes: which words a selection takes, how the
// range is cut at both ends, page turns during the selection, and the screen it returns to.
#include "copy/copy_command.h"

#include <gtest/gtest.h>

#include "copy/copy_fixtures.h"

namespace txr::testing {
namespace {

// Each test types a string of keys into a session and compares COPIED.001, the screen or the beep
// count with what is expected. A copy to a file runs in a fixed order: C, Enter on the first word,
// Enter on the final word, then toFile's keys for the dialog. Snapshots taken before C are the
// measure for what must come back. In the attributes checked, 0x30 marks the candidate for the
// first word, 0x40 that for the final word, 0x79 is plain text and 0x78 italics or a rule. Text
// column 0 is screen column 12.
const TokenList saidTheMan{"yes", ", ", "said", "the", "man", ".|"};

std::string copyOf(const OpenBook& open) { return fileText(open.book->files().file("COPIED.001")); }

// Counts complete lines only: text after the last CR LF adds nothing, and an empty file gives 0.
unsigned lineCount(const std::string& text) {
  unsigned count = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++count;
  return count;
}

TEST(CopyCommand, TheFirstWordTwiceCopiesItWithItsPunctuationAndTheScreenComesBack) {
  OpenBook open = openChapter(saidTheMan);
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("C Enter Enter" + toFile);
  // The row "Yes, said the man." has 18 cells. The word and its comma take 4, and the 14 cells
  // after them are written as blanks instead of being dropped.
  EXPECT_EQ(copyOf(open), copiedLine("Yes," + std::string(14, ' ')));
  EXPECT_EQ(open.session->snapshot(), reading);
  EXPECT_EQ(open.session->beeps(), 0U);
}

TEST(CopyCommand, OneWordInsideARowHasBlanksBeforeAndAfterItToTheRowsEnd) {
  OpenBook open = openChapter(saidTheMan);
  open.session->run("C Right Right Enter Enter" + toFile);
  EXPECT_EQ(copyOf(open), copiedLine(std::string(10, ' ') + "the" + std::string(5, ' ')));
}

TEST(CopyCommand, AFinalWordBeforeTheFirstGivesTheFirstWordsRowCutAtBothColumns) {
  OpenBook open = openChapter(repeated("abcd", 10) + TokenList{"|", "one", "two", "three", "four", "five", ".|"});
  // The first word is "two" on the second row; the final word, "abcd" above it, ends at column 9.
  open.session->run("C Down Right Enter Up Enter" + toFile);
  // "two" starts at column 4 and the word above it ends before column 9, so of "one two three four
  // five." only columns 4 to 8, "two t", survive. Blanks fill the 4 cells before and the 15 after,
  // keeping the row's 24.
  EXPECT_EQ(copyOf(open), copiedLine("    two t" + std::string(15, ' ')));
}

TEST(CopyCommand, TheCopyFormReplacesTheFontsSpecialCharacters) {
  OpenBook open = openChapter({"\xA9", "caf\x82", "\xAA ", "x\xA0y", "\x9Cz", "\xC5", "end", ".|"});
  open.session->run("C Enter Right Right Enter" + toFile);
  // 0xA9 and 0xAA become quotation marks, 0xA0 an asterisk and 0xC5 two 0xC4 bytes, while 0x82 and
  // 0x9C stay. The literal is split before "end" because its e would otherwise be read as a
  // further hex digit of the escape.
  EXPECT_EQ(copyOf(open), copiedLine("\"Caf\x82\" x*y \x9Cz\xC4\xC4" "end."));
}

TEST(CopyCommand, EscapeWhileTheFirstPromptShowsLeavesTheScreenAsItWas) {
  OpenBook open = openChapter(saidTheMan);
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("C");
  EXPECT_TRUE(shows(*open.session, "Select the first word to be copied, and press ENTER"));
  open.session->run("Esc");
  EXPECT_EQ(open.session->snapshot(), reading);
  EXPECT_EQ(open.session->beeps(), 0U);
  EXPECT_FALSE(std::filesystem::exists(open.book->files().file("COPIED.001")));
}

TEST(CopyCommand, TheFinalWordsPromptStandsAwayFromTheFirstWord) {
  OpenBook open = openChapter(repeated("abcd", 400) + TokenList{".|"});
  open.session->run("C Enter");
  EXPECT_TRUE(open.session->text()[22].find("Now select the final word in the same way") != std::string::npos);
  // Escape ends the first attempt, so C starts afresh. With the first word now seven Downs lower,
  // the prompt has to move from row 22 to row 2.
  open.session->run("Esc C Down Down Down Down Down Down Down Enter");
  EXPECT_TRUE(open.session->text()[2].find("Now select the final word in the same way") != std::string::npos);
}

// A page of 25 rows of eleven words, then italics at the top of the second page.
TokenList pageThenItalics(unsigned morePages) {
  // 275 words are 25 rows of 11, so "efgh" is the first word of page two. With morePages 0 it is
  // also that page's only word; with 4 the text has 1376 words and runs into a sixth page.
  return repeated("abcd", 275) + TokenList{" \xC0", "efgh", "\xC0 "} + repeated("abcd", 275 * morePages) +
         TokenList{".|"};
}

TEST(CopyCommand, PgDnTurnsThePageThreeTimesAndTheFourthBeeps) {
  const TestBookSpec spec = oneChapter(pageThenItalics(4));
  OpenBook open = openBookWith(spec, {});
  const ScreenSnapshot reading = open.session->snapshot();
  OpenBook reference = openBookWith(spec, {});
  reference.session->run("PgDn PgDn PgDn");
  open.session->run("C Enter PgDn PgDn PgDn");
  EXPECT_EQ(open.session->text(), reference.session->text()) << "the fourth page, the selection on it";
  EXPECT_EQ(open.session->beeps(), 0U);
  // Two more pages follow the fourth, so this beep comes from the limit of three turns and not
  // from the end of the text.
  open.session->run("PgDn");
  EXPECT_EQ(open.session->beeps(), 1U);
  EXPECT_EQ(open.session->text(), reference.session->text());
  open.session->run("Enter" + toFile);
  const std::string copy = copyOf(open);
  // Three pages of 25 rows give 75 lines, and the final word, still the first one on page four,
  // adds one.
  EXPECT_EQ(lineCount(copy), 76U) << "three pages and the final word's row";
  EXPECT_EQ(copy.substr(0, copy.find("\r\n") + 2), copiedLine(rowText(reading.text, 0)));
  const std::string last = copiedLine("abcd" + std::string(50, ' '));
  EXPECT_EQ(copy.substr(copy.size() - last.size()), last);
  EXPECT_EQ(open.session->snapshot(), reading) << "the screen before C";
}

TEST(CopyCommand, PgDnWhileTheFirstWordIsChosenBeeps) {
  OpenBook open = openChapter(pageThenItalics(1));
  open.session->run("C PgDn");
  EXPECT_EQ(open.session->beeps(), 1U);
  // The highlight alone does not tell which page is shown, so the token at the start of the top
  // row is compared as well.
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 0, 12), 0x30U) << "still on the first page's first word";
  EXPECT_EQ(open.session->reader().layout.screen.lineStarts[0].tokenNumber,
            open.book->checkpointTokens()[1]);
}

TEST(CopyCommand, PgDnOnTheLastPageGoesOnThereAndLeavesNoTraceOfTheFirstPage) {
  const TestBookSpec spec = oneChapter(pageThenItalics(0));
  OpenBook open = openBookWith(spec, {});
  OpenBook reference = openBookWith(spec, {});
  reference.session->run("PgDn");
  const ScreenSnapshot lastPage = reference.session->snapshot();
  ASSERT_EQ(cellAttribute(lastPage, 0, 12), 0x78U) << "the last page starts in italics";
  // Page two is the last, so the second PgDn has nowhere to go; unlike a fourth turn it must not
  // beep or end the selection.
  open.session->run("C Enter PgDn PgDn");
  EXPECT_EQ(open.session->text(), lastPage.text);
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 0, 12), 0x40U) << "the final word's candidate";
  EXPECT_EQ(open.session->beeps(), 0U);
  // The first word's page has gone: nothing of its highlight comes back onto this one.
  open.session->run("Enter Esc");
  // Escape in the copy dialog leaves the reader on the page the selection turned to, whereas a
  // finished copy goes back to the screen before C.
  EXPECT_EQ(open.session->snapshot(), lastPage);
}

TEST(CopyCommand, ARuleHighlightedAsAWordGetsItsAttributeBack) {
  OpenBook open = openChapter({"abcd", "|\xC6", "abcd", ".|"});
  open.session->run("C Down");
  ScreenSnapshot screen = open.session->snapshot();
  // The rule fills all 56 cells of its row. Asserting the highlight first gives the later check
  // its meaning: every cell has really been changed before it is restored.
  for (unsigned column = 12; column < 68; ++column) ASSERT_EQ(cellAttribute(screen, 1, column), 0x30U) << column;
  open.session->run("Down");
  screen = open.session->snapshot();
  for (unsigned column = 12; column < 68; ++column) EXPECT_EQ(cellAttribute(screen, 1, column), 0x78U) << column;
}

TEST(CopyCommand, AWordLongerThanThirtyCellsGetsAllItsAttributesBack) {
  OpenBook open = openChapter({"x", " \xC0", std::string(25, 'a'), "\xC0-", std::string(16, 'b'), ".|"});
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("C Right");
  const ScreenSnapshot highlighted = open.session->snapshot();
  // The word has 43 cells, columns 14 to 56: 25 in italics, the hyphen, 16 plain letters and the
  // full stop. Its attributes are mixed, so each cell needs its own value back; one value for the
  // whole word would show in the last comparison.
  for (unsigned column = 14; column < 57; ++column) ASSERT_EQ(cellAttribute(highlighted, 0, column), 0x30U) << column;
  open.session->run("Left Esc");
  EXPECT_EQ(open.session->snapshot(), reading);
}

TEST(CopyCommand, UpFromTheTopRowAndRightFromTheLastWordWrapAround) {
  OpenBook open = openChapter(repeated("abcd", 400) + TokenList{".|"});
  open.session->run("C Up");
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 24, 12), 0x30U) << "Up from row 0 goes to the bottom row";
  // Words start 5 columns apart, so ten steps from column 12 end at 62, the eleventh word.
  open.session->run("Right Right Right Right Right Right Right Right Right Right");
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 24, 62), 0x30U) << "the bottom row's last word";
  open.session->run("Right");
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 0, 12), 0x30U) << "Right goes on at row 0";
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 24, 62), 0x79U);
}

TEST(CopyCommand, AScreenWithoutAWordBeepsAndEndsAfterOnePass) {
  OpenBook open = openChapter(TokenList(40, "|") + TokenList{"abcd", ".|"});
  const ScreenSnapshot reading = open.session->snapshot();
  // The forty breaks must push "abcd" below the screen, or the search for a word would find one.
  for (unsigned row = 0; row < 25; ++row) ASSERT_EQ(rowText(reading.text, row), "") << row;
  open.session->run("C");
  EXPECT_EQ(open.session->beeps(), 1U);
  EXPECT_EQ(open.session->snapshot(), reading) << "the prompt is gone too";
  open.session->run("B A");
  // beeps() counts over the whole session: these two keys add just one to the beep from C.
  EXPECT_EQ(open.session->beeps(), 2U);
  EXPECT_EQ(open.session->snapshot(), reading);
  open.session->run("PgDn");
  EXPECT_NE(open.session->snapshot(), reading) << "the reader goes on";
}

TEST(CopyCommand, TabAfterACopyReturnsToTheScreenBeforeIt) {
  OpenBook open = openChapter(pageThenItalics(2));
  open.session->run("PgDn");
  const ScreenSnapshot second = open.session->snapshot();
  open.session->run("C Enter PgDn Enter" + toFile);
  EXPECT_EQ(open.session->snapshot(), second);
  // Home leaves the second page. Tab must come back to it and not to the third, which was shown
  // only while the final word was being chosen.
  open.session->run("Home Tab");
  EXPECT_EQ(open.session->snapshot(), second);
}

}  // namespace
}  // namespace txr::testing
