// txr314 in tmux on the sample book: find with the terminal's cursor in the field while
// typing, the found word in the highlight's colours, find again, Tab, and the go-to menu;
// each screen compared with the one the headless reader shows after the same keys.
#include <gtest/gtest.h>

#include <string>

#include "programs/reader_in_tmux.h"
#include "programs/reader_steps.h"
#include "programs/styled_cells.h"

namespace txr::testing {
namespace {

struct PaneCursor {
  bool visible = false;
  unsigned row = 0;
  unsigned column = 0;
};

// Row and column count from 0 at the pane's top left corner. The three values come from separate
// queries, so the cursor may move between them; the tests poll until it has settled before they
// rely on a position.
PaneCursor paneCursor(const TmuxPane& pane) {
  return PaneCursor{pane.query("#{cursor_flag}") == "1", static_cast<unsigned>(std::stoul(pane.query("#{cursor_y}"))),
                    static_cast<unsigned>(std::stoul(pane.query("#{cursor_x}")))};
}

TEST_F(ReaderInTerminal, FindShowsTheCursorInTheFieldAndTheWordHighlighted) {
  ReaderLaunch launch;
  ReaderInTmux reader(launch);
  reader.start();
  openChapterOne(reader);
  // The pane is larger than the reader's screen, so positions on that screen are turned into
  // positions in the pane by adding this origin.
  const ScreenOrigin origin = screenOrigin(launch.columns, launch.rows);
  EXPECT_FALSE(paneCursor(reader.pane()).visible) << "no cursor while reading";

  reader.pane().sendKeys("F");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a F"))) << reader.pane().capture();
  // The cursor is polled for on its own, since a matching text does not tell whether it has been
  // shown yet.
  ASSERT_TRUE(pollUntil([&] { return paneCursor(reader.pane()).visible; }));
  EXPECT_EQ(paneCursor(reader.pane()).row, origin.row + 2);
  EXPECT_EQ(paneCursor(reader.pane()).column, origin.column + 9);
  reader.pane().sendKeys("l a m p");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a F \"lamp\""))) << reader.pane().capture();
  // Four letters move the cursor from column 9 to column 13 of the reader's screen.
  EXPECT_TRUE(pollUntil([&] { return paneCursor(reader.pane()).column == origin.column + 13; }));
  EXPECT_TRUE(paneCursor(reader.pane()).visible);

  reader.pane().sendKeys("Enter");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a F \"lamp\" Enter"))) << reader.pane().capture();
  EXPECT_TRUE(pollUntil([&] { return !paneCursor(reader.pane()).visible; })) << "the cursor is hidden again";
  const std::vector<StyledRow> screen = reader.styledScreen();
  // Typed in small letters, the word is still found with its capital. The text after it must keep
  // the normal background, so the highlight ends with the word.
  const std::optional<StyledCell> found = cellStartingText(screen, "Lamp lit");
  const std::optional<StyledCell> after = cellStartingText(screen, "lit at dusk");
  ASSERT_TRUE(found && after) << reader.pane().capture();
  EXPECT_NE(found->background, after->background) << describe(*found) << " against " << describe(*after);

  reader.pane().sendKeys("A");
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a F \"lamp\" Enter A"))) << reader.pane().capture();
  reader.pane().sendKeys("Tab");
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a F \"lamp\" Enter A Tab"))) << reader.pane().capture();
}

TEST_F(ReaderInTerminal, GoToTheNextChapterAndHelpFromThere) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  reader.pane().sendKeys("G");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a G"))) << reader.pane().capture();
  reader.pane().sendKeys("Right");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a G Right"))) << reader.pane().capture();
  reader.pane().sendKeys("Enter");
  const std::vector<std::string> nextChapter = headlessScreen("a a G Right Enter");
  ASSERT_TRUE(reader.waitForScreen(nextChapter)) << reader.pane().capture();
  EXPECT_NE(nextChapter[0].find("The Keeper's Arrival"), std::string::npos) << "its heading on the first row";
  reader.pane().sendKeys("F1");
  // The expected help page is the one reached from the title screen: it must look the same when
  // called from a chapter.
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("F1"))) << reader.pane().capture();
  reader.pane().sendKeys("PgDn");
  // The script for this screen has no F1: the PgDn that leaves the help also turns the page, and
  // the help itself does not move the reading position.
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a G Right Enter PgDn"))) << reader.pane().capture();
}

}  // namespace
}  // namespace txr::testing
