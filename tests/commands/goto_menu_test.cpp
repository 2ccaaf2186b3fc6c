// The go-to menu on a book of six chapters, two of them without a title: the field as it
// steps and wraps, the jump to a chapter's first screen and back, and the bookmark row.
#include "commands/goto_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "commands/bookmark_list.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

// Chapters 2 and 6 have no title and appear by number. All six share the same text, so the words
// on a screen can't tell which chapter it belongs to; the jump to another chapter is checked by
// token number.
TestBookSpec sixChapters() {
  const TokenList chapter = repeated("word", 600) + TokenList{".|"};
  return TestBookSpec{{}, {{"One", chapter}, {"", chapter}, {"Three", chapter}, {"Four", chapter},
                           {"The Fifth Chapter Has A Title", chapter}, {"", chapter}},
                      false};
}

// The 39 cells of a menu row from column 1, as text.
std::string menuRow(const ReaderSession& session, unsigned row) {
  // Drops column 0 and keeps columns 1 to 39, so an index into the result is one less than the
  // screen column.
  const std::vector<std::uint8_t> codes = rowCodes(session, row);
  return std::string(codes.begin() + 1, codes.begin() + 40);
}

std::string attributesOf(const ScreenSnapshot& snapshot, unsigned row, unsigned first, unsigned count) {
  // A snapshot writes each attribute as two characters, so cell positions and counts are doubled:
  // 8 cells from column 9 are the 16 characters from index 18.
  return snapshot.attributes.at(row).substr(first * 2, count * 2);
}

std::string repeatedAttribute(const std::string& attribute, unsigned count) {
  std::string text;
  for (unsigned i = 0; i < count; ++i) text += attribute;
  return text;
}

// Two corners and 37 bars make the 39 cells of the box.
const std::string topBorder = "\xC9" + std::string(37, '\xCD') + "\xBB";
const std::string bottomBorder = "\xC8" + std::string(37, '\xCD') + "\xBC";

// Border, space, 36 cells of text and border make 39 cells. The text must not be longer than 36,
// because the padding is an unsigned difference.
std::string textRow(const std::string& text) { return "\xBA " + text + std::string(36 - text.size(), ' ') + "\xBA"; }

TEST(GoToMenu, OpensOnTheChapterOfTheTopWithOneRowAndItsTitleHighlighted) {
  OpenBook open = openBook(sixChapters());
  // Three pages on, the top of the screen lies in chapter 2, and the menu has to open on that one
  // and not on the first.
  open.session->run("PgDn PgDn PgDn G");
  EXPECT_EQ(menuRow(*open.session, 1), topBorder);
  EXPECT_EQ(menuRow(*open.session, 2), textRow("Go to Chapter 02"));  // chapter 2 has no title
  EXPECT_EQ(menuRow(*open.session, 3), bottomBorder);
  const ScreenSnapshot menu = open.session->snapshot();
  // "Go to " takes columns 3 to 8, so the field starts at column 9. For a chapter without a title,
  // the word "Chapter " fills columns 9 to 16 in the plain colour and only the two digits at 17
  // and 18 are highlighted.
  EXPECT_EQ(attributesOf(menu, 2, 9, 8), repeatedAttribute("06", 8)) << "Chapter in the box's colour";
  EXPECT_EQ(attributesOf(menu, 2, 17, 2), repeatedAttribute("53", 2)) << "its number highlighted";
  EXPECT_EQ(menuRow(*open.session, 2).substr(16, 2), "02");
  // The region saved is four rows high although this box has only three, which is the height the
  // box has with its bookmark row.
  EXPECT_EQ(open.session->reader().dialogs.savedHeight, 4U);
  EXPECT_EQ(open.session->reader().dialogs.savedWidth, 39U);
}

struct StepCase {
  const char* keys;
  std::string field;  // the 29 cells from column 9
  // Counts the highlighted cells only: the whole title, or just the two digits after "Chapter ".
  unsigned highlighted;
};

TEST(GoToMenu, LeftRightHomeAndEndStepThroughTheChaptersAndWrap) {
  const std::array<StepCase, 7> steps{{
      {"G", "One", 3},
      {"G Right", "Chapter 02", 2},
      {"G Right Right", "Three", 5},
      {"G End", "Chapter 03", 2},
      {"G End Right", "One", 3},
      {"G Left", "Chapter 03", 2},
      {"G End Left Home Right Right Right Right", "The Fifth Chapter Has A Title", 29},
  }};
  for (const StepCase& step : steps) {
    OpenBook open = openBook(sixChapters());
    open.session->run(step.keys);
    // Index 8 of the row is screen column 9. The loop below takes off the padding, so that short
    // titles compare without it.
    std::string field = menuRow(*open.session, 2).substr(8, 29);
    while (!field.empty() && field.back() == ' ') field.pop_back();
    EXPECT_EQ(field, step.field) << step.keys;
    const ScreenSnapshot menu = open.session->snapshot();
    // For "Chapter 02" the highlight starts 8 cells into the field and covers 2, which leaves 19
    // plain cells; for "One" it covers 3 and leaves 26. The longest title fills all 29, and the
    // check of the rest compares two empty strings.
    const unsigned titled = step.field.rfind("Chapter ", 0) == 0 ? 8 : 0;
    EXPECT_EQ(attributesOf(menu, 2, 9 + titled, step.highlighted), repeatedAttribute("53", step.highlighted)) << step.keys;
    EXPECT_EQ(attributesOf(menu, 2, 9 + titled + step.highlighted, 29 - titled - step.highlighted),
              repeatedAttribute("06", 29 - titled - step.highlighted))
        << step.keys;
    EXPECT_EQ(open.session->beeps(), 0U) << step.keys;
  }
}

TEST(GoToMenu, EnterOnTheCurrentChapterShowsItsFirstScreenAndTabReturns) {
  OpenBook open = openBook(sixChapters());
  const ScreenSnapshot first = open.session->snapshot();
  open.session->run("PgDn PgDn");
  const ScreenSnapshot inside = open.session->snapshot();
  // G opens on the chapter being read, so Enter alone goes back to its beginning. That counts as a
  // jump, which is why Tab finds a place to return to.
  open.session->run("G Enter");
  EXPECT_EQ(open.session->snapshot(), first);
  open.session->run("Tab");
  EXPECT_EQ(open.session->snapshot(), inside);
}

TEST(GoToMenu, RightAndEnterGoToTheNextChaptersFirstLine) {
  OpenBook open = openBook(sixChapters());
  open.session->run("G Right Enter");
  // The reference stays bound to the session's top line, so the last check reads the position
  // after the second jump without fetching it again.
  const LineStart& top = open.session->reader().layout.screen.lineStarts[0];
  // Index 2 is the checkpoint of chapter 2. The whole line start is compared, so the screen must
  // begin exactly at the chapter and not somewhere within its first line.
  EXPECT_EQ(top, (LineStart{open.book->checkpointTokens()[2], 1, seekFormatState}));
  open.session->run("G End Right Right Enter");
  EXPECT_EQ(top.tokenNumber, open.book->checkpointTokens()[2]) << "Right wraps to chapter 1, Right again to 2";
}

TEST(GoToMenu, EscapeClosesWithoutATraceAndOtherKeysAndClicksBeep) {
  OpenBook open = openBook(sixChapters());
  open.session->run("PgDn");
  const ScreenSnapshot reading = open.session->snapshot();
  // The six inputs between G and Esc each beep. Up and Down are among them because, without a
  // bookmark, there is no second row to move to.
  open.session->run("G x F1 RightClick LeftClick Up Down Esc");
  EXPECT_EQ(open.session->snapshot(), reading);
  EXPECT_EQ(open.session->beeps(), 6U);
  open.session->run("Tab");
  EXPECT_EQ(open.session->beeps(), 7U) << "nothing was a jump";
}

TEST(GoToMenu, WithABookmarkTheSecondRowIsSelectedByDownAndUp) {
  OpenBook open = openBook(sixChapters());
  std::array<std::uint8_t, 12> body{};
  // One bookmark is enough to give the menu its second row. It must be in the list before G, and
  // its content plays no part here.
  ASSERT_TRUE(appendBookmark(open.session->reader().config.bookmarks, body));
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("G");
  EXPECT_EQ(menuRow(*open.session, 2), textRow("Go to One"));
  EXPECT_EQ(menuRow(*open.session, 3), textRow("Go to a Bookmark"));
  EXPECT_EQ(menuRow(*open.session, 4), bottomBorder);
  EXPECT_EQ(attributesOf(open.session->snapshot(), 3, 1, 39), repeatedAttribute("06", 39));
  open.session->run("Down");
  ScreenSnapshot menu = open.session->snapshot();
  // Three attributes tell the states apart: 53 marks the selection, 05 the chapter when its row is
  // not selected, and 06 the rest of the box.
  EXPECT_EQ(attributesOf(menu, 2, 9, 3), repeatedAttribute("05", 3)) << "the chapter, not selected";
  // The selection covers columns 3 to 37; the last space and the border at columns 38 and 39 keep
  // the colour of the box.
  EXPECT_EQ(attributesOf(menu, 3, 3, 35), repeatedAttribute("53", 35));
  EXPECT_EQ(attributesOf(menu, 3, 38, 2), repeatedAttribute("06", 2));
  // The chapter row's keys beep while the bookmark row is selected.
  open.session->run("Right End");
  EXPECT_EQ(open.session->beeps(), 2U);
  EXPECT_EQ(open.session->snapshot(), menu);
  open.session->run("Up");
  menu = open.session->snapshot();
  EXPECT_EQ(attributesOf(menu, 2, 9, 3), repeatedAttribute("53", 3));
  EXPECT_EQ(attributesOf(menu, 3, 3, 35), repeatedAttribute("06", 35));
  // The first Down selects the bookmark row and the second wraps to the chapter row, where Right
  // works again and steps from chapter 1 to 2.
  open.session->run("Down Down Right");
  EXPECT_EQ(menuRow(*open.session, 2), textRow("Go to Chapter 02")) << "Down wraps back to the chapter row";
  open.session->run("Esc");
  EXPECT_EQ(open.session->snapshot(), reading);
}

TEST(GoToMenu, EnterOnTheBookmarkRowOpensThePickerInPlaceOfTheMenu) {
  OpenBook open = openBook(sixChapters());
  std::array<std::uint8_t, 12> body{};
  ASSERT_TRUE(appendBookmark(open.session->reader().config.bookmarks, body));
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("G Down Enter");
  EXPECT_NE(open.session->text()[2].find("Press ENTER to go to this bookmark:"), std::string::npos);
  // The menu starts in column 1, the picker's saved region in column 0. Esc can restore the
  // reading screen only if the menu was taken off before the picker saved what lay beneath it.
  EXPECT_EQ(open.session->reader().dialogs.savedRow, 1U);
  EXPECT_EQ(open.session->reader().dialogs.savedColumn, 0U) << "the picker's region, not the menu's";
  open.session->run("Esc");
  EXPECT_EQ(open.session->snapshot(), reading);
  EXPECT_EQ(open.session->beeps(), 0U);
}

}  // namespace
}  // namespace txr::testing
