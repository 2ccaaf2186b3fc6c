// The margins dialog and the exit menu, and the rules every dialog keeps: when it closes, the
// screen is exactly as it was, attributes included; a dialog of keys leaves clicks for later.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/config_files.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

// Sentences 0 to 119 have seven tokens each; the 17 whose number leaves 6 when divided by 7 end in
// .~ instead of a full stop and a space. The tests that page down need this much text.
TestBookSpec longChapter() {
  TokenList tokens;
  for (int sentence = 0; sentence < 120; ++sentence) {
    tokens = tokens + TokenList{"the", "keeper", "climbed", "to", "the", "lamp", sentence % 7 == 6 ? ".~" : ". "};
  }
  return TestBookSpec{{}, {{"One", tokens + TokenList{"end", ".|"}}}, false};
}

class DialogClosing : public ::testing::TestWithParam<const char*> {};

// PgDn first moves the top away from the start of the chapter, so a dialog that went back there on
// closing would be noticed.
TEST_P(DialogClosing, LeavesTheScreenAsItWas) {
  OpenBook open = openBook(longChapter());
  open.session->run("PgDn");
  const ScreenSnapshot before = open.session->snapshot();
  open.session->run(GetParam());
  EXPECT_EQ(open.session->snapshot(), before);
}

// Each script closes what it opens. The second changes both margins before Esc, so it also shows
// that Esc drops the changes; in Esc Esc the first key opens the exit menu and the second closes
// it.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogClosing,
                         ::testing::Values("M Esc", "M Right Right Down Home Esc", "Esc Esc", "Q Down Esc", "E Esc",
                                           "F1 Esc", "H F1", "Esc Up Up Esc"));

struct ClickCase {
  const char* clickInTheDialog;
  const char* clickAfterIt;
};

class ClickInADialogOfKeys : public ::testing::TestWithParam<ClickCase> {};

// The dialog reads the keyboard alone; the click waits in the mouse driver's latches and
// counts when the reader next looks at the mouse, once the dialog has closed.
TEST_P(ClickInADialogOfKeys, CountsOnceTheDialogHasClosed) {
  // Two readers on the same text play the same keys with the click in different places, and their
  // screens and beeps must agree; a click that was lost would part them.
  OpenBook inside = openBook(longChapter());
  inside.session->run(GetParam().clickInTheDialog);
  OpenBook after = openBook(longChapter());
  after.session->run(GetParam().clickAfterIt);
  EXPECT_EQ(inside.session->snapshot(), after.session->snapshot()) << GetParam().clickInTheDialog;
  EXPECT_EQ(inside.session->beeps(), after.session->beeps()) << GetParam().clickInTheDialog;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ClickInADialogOfKeys,
                         ::testing::Values(ClickCase{"Esc LeftClick Esc PgDn", "Esc Esc LeftClick PgDn"},
                                           ClickCase{"M LeftClick Right Enter", "M Right Enter LeftClick"},
                                           ClickCase{"Q RightClick Down Esc", "Q Down Esc RightClick"}));

// The first 30 columns of a row, where the margins dialog stands.
std::string marginsRow(const OpenBook& open, unsigned row) {
  // A left margin of 0 and a right one of 50 leave 80 - 50 = 30 columns.
  return rowText(open.session->text(), row, TestSettings{0, 50, 4, 1});
}

// A box character takes several bytes in UTF-8, so the fill constructor of std::string, which
// repeats one char, cannot make the line.
std::string repeatedText(const std::string& text, unsigned count) {
  std::string repeatedCopies;
  for (unsigned i = 0; i < count; ++i) repeatedCopies += text;
  return repeatedCopies;
}

// The box starts at column 1, and its 27 inner columns put the two digits at columns 26 and 27, so
// column 26 tells the attribute of a value: 0x53 when selected and 0x05 when not.
TEST(MarginsDialog, ShowsBothValuesWithTwoDigitsAndTheSelectedOneHighlighted) {
  OpenBook open = openBook(longChapter(), TestSettings{5, 12, 4, 1});
  open.session->run("M");
  EXPECT_EQ(marginsRow(open, 1), " \u2554" + repeatedText("\u2550", 27) + "\u2557");
  EXPECT_EQ(marginsRow(open, 2), " \u2551 Width of left margin : 05 \u2551");
  EXPECT_EQ(marginsRow(open, 3), " \u2551 Width of right margin: 12 \u2551");
  const ScreenSnapshot shown = open.session->snapshot();
  EXPECT_EQ(cellAttribute(shown, 2, 26), 0x53U);
  EXPECT_EQ(cellAttribute(shown, 3, 26), 0x05U);
  open.session->run("Down");
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 2, 26), 0x05U);
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 3, 26), 0x53U);
}

TEST(MarginsDialog, KeysAndLimits) {
  OpenBook open = openBook(longChapter());
  // Home sets 0 and End 19; Left or Right at a limit changes nothing and gives no beep.
  open.session->run("M Home Left");
  EXPECT_EQ(marginsRow(open, 2), " \u2551 Width of left margin : 00 \u2551");
  // After Down the keys work on the right margin, so two steps left make 12 - 2 = 10.
  open.session->run("End Right Down Left Left");
  EXPECT_EQ(marginsRow(open, 2), " \u2551 Width of left margin : 19 \u2551");
  EXPECT_EQ(marginsRow(open, 3), " \u2551 Width of right margin: 10 \u2551");
  EXPECT_EQ(open.session->beeps(), 0U);
  // A key the dialog does not take beeps once and leaves it open, as the Enter after it still
  // applies both values.
  open.session->run("x Enter");
  EXPECT_EQ(open.session->beeps(), 1U);
  EXPECT_EQ(open.session->reader().settings.leftMargin, 19);
  EXPECT_EQ(open.session->reader().settings.rightMargin, 10);
  EXPECT_EQ(open.session->text()[0].find("The"), 19U);
}

TEST(MarginsDialog, TheTopWordStaysAtTheTopAfterAChange) {
  OpenBook open = openBook(longChapter());
  open.session->run("PgDn Down Down");
  const LineStart top = open.session->reader().layout.screen.lineStarts[0];
  const std::string topRow = rowText(open.session->text(), 0);
  const std::string firstWord = topRow.substr(topRow.find_first_not_of(' '), 3);
  open.session->run("M Right Right Right Enter");
  EXPECT_EQ(open.session->reader().layout.screen.lineStarts[0], top);
  // rowText leaves the margin out, so the column found in topRow is the indent alone; the full row
  // adds the default margin of 12 and the three steps to the right.
  EXPECT_EQ(open.session->text()[0].find_first_not_of(' '), topRow.find_first_not_of(' ') + 12U + 3U);
  EXPECT_EQ(open.session->text()[0].substr(15 + topRow.find_first_not_of(' '), 3), firstWord);
}

TEST(ExitMenu, QuitWithoutSaving) {
  TestBook book(longChapter());
  ReaderSession session(book.folder(), book.edition());
  session.run("Enter Esc");
  EXPECT_NE(session.text()[2].find("\u2551 Quit: forget all changes made in this session \u2551"), std::string::npos);
  EXPECT_EQ(cellAttribute(session.snapshot(), 2, 3), 0x53U);
  EXPECT_EQ(cellAttribute(session.snapshot(), 3, 3), 0x06U);
  session.run("Enter");
  ASSERT_TRUE(session.ended());
  EXPECT_EQ(session.exitCode(), 0);
  EXPECT_EQ(session.reader().commands.exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(book.files().file("TXR314.CNF")));
  EXPECT_TRUE(session.machine().returnedToShell());
  EXPECT_FALSE(session.machine().keptColours());
}

TEST(ExitMenu, ExitSavesTheConfiguration) {
  TestBook book(longChapter());
  ReaderSession session(book.folder(), book.edition());
  // E opens the menu with its second item selected, so Enter at once saves and ends with code 1,
  // while a Down in between takes the third item.
  session.run("Enter E Enter");
  ASSERT_TRUE(session.ended());
  EXPECT_EQ(session.reader().commands.exitCode, 1);
  EXPECT_EQ(readFileBytes(book.files().file("TXR314.CNF")).size(), 30U);
  EXPECT_FALSE(session.machine().keptColours());
}

TEST(ExitMenu, TheThirdItemSavesAndKeepsTheColours) {
  TestBook book(longChapter());
  ReaderSession session(book.folder(), book.edition());
  session.run("Enter E Down Enter");
  ASSERT_TRUE(session.ended());
  EXPECT_EQ(session.reader().commands.exitCode, 'c');
  EXPECT_TRUE(session.machine().keptColours());
  const VideoHardware& video = session.machine().video();
  EXPECT_EQ(video.dac[0], (DacColour{0, 0, 0}));     // the Background role
  // DAC entries 0 and 7 are the ones behind the usual DOS attribute 0x07, so they colour the
  // shell's text afterwards.
  EXPECT_EQ(video.dac[7], (DacColour{36, 39, 24}));  // the Text role
  EXPECT_EQ(readFileBytes(book.files().file("TXR314.CNF")).size(), 30U);
}

TEST(ExitMenu, UpFromQuitSelectsTheThirdItem) {
  OpenBook open = openBook(longChapter());
  // Q selects the first item, on row 2, and Up from there wraps to the last, on row 4.
  open.session->run("Q Up");
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 4, 3), 0x53U);
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 2, 3), 0x06U);
}

TEST(ExitMenu, WithAReadOnlyFileSavingShowsTheMessageAndTheProgramEndsAfterAKey) {
  TestBook book(longChapter());
  const std::string path = book.files().file("TXR314.CNF");
  writeConfigFile(path, settingsRecord({}));
  ::chmod(path.c_str(), 0444);
  ReaderSession session(book.folder(), book.edition());
  session.run("Enter E Enter");
  EXPECT_FALSE(session.ended());
  EXPECT_NE(session.text()[2].find("Cannot access configuration file TXR314.CNF; press any key"), std::string::npos);
  // The failed save does not cancel the exit: the reader waits for a key, then ends with the same
  // code 1 as after a good save.
  session.run("Space");
  EXPECT_TRUE(session.ended());
  EXPECT_EQ(session.reader().commands.exitCode, 1);
}

}  // namespace
}  // namespace txr::testing
