// txr314 in tmux: the position line on the bottom row, and the colour editor's new background
// shown at once, kept by Enter, saved by S for the next run and kept for the shell by 'c'.
#include <gtest/gtest.h>

#include <filesystem>

#include "programs/reader_in_tmux.h"
#include "programs/reader_steps.h"
#include "programs/screen_texts.h"
#include "programs/styled_cells.h"
#include "support/config_files.h"

namespace txr::testing {
namespace {

constexpr DacColour editedBackground{2, 0, 0};  // black, with Right twice on its red
// No test here edits the text role, so the pane must report this colour as its foreground beside
// the edited background.
constexpr DacColour defaultText{36, 39, 24};

// Whether every cell of the reader's rows above the editor has that background.
bool textBackgroundIs(const ReaderInTmux& reader, DacColour colour) {
  const std::vector<StyledRow> rows = reader.styledScreen();
  // A capture with too few rows counts as a mismatch, so pollUntil looks again instead of the loop
  // reading past the end.
  if (rows.size() < 13) return false;
  for (unsigned row = 0; row < 13; ++row) {
    if (rows[row].size() != 80) return false;
    for (const StyledCell& cell : rows[row]) {
      if (cell.background != rgbOf(colour)) return false;
    }
  }
  return true;
}

// Defaults stands on the screen as long as the editor is open, so its coming and going mark the
// editor's. A failed ASSERT in here ends this helper but not the test that called it.
void editBackground(const ReaderInTmux& reader) {
  reader.pane().sendKeys("D");
  ASSERT_TRUE(reader.pane().waitFor("Defaults")) << reader.pane().capture();
  reader.pane().sendKeys("B Right Right");
  // Polled before Enter is sent: the colour must reach the text while the editor is still open.
  // Two steps of Right take red from 0 to 2.
  ASSERT_TRUE(pollUntil([&] { return textBackgroundIs(reader, editedBackground); })) << reader.pane().capture(true);
  reader.pane().sendKeys("Enter");
  ASSERT_TRUE(pollUntil([&] { return reader.pane().capture().find("Defaults") == std::string::npos; }));
}

TEST_F(ReaderInTerminal, WShowsTheChapterAndPerCentOnTheBottomRow) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  reader.pane().sendKeys("PgDn W");
  const std::vector<std::string> expected = headlessScreen("a a PgDn W");
  // Without this check the comparison below would also pass if both readers left the position line
  // out.
  ASSERT_NE(expected[24].find(" per cent"), std::string::npos) << expected[24];
  EXPECT_TRUE(reader.waitForScreen(expected)) << reader.pane().capture();
  reader.pane().sendKeys("W");
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a PgDn"))) << reader.pane().capture();
  quit(reader);
}

TEST_F(ReaderInTerminal, AnEditedBackgroundShowsAtOnceAndIsSavedForTheNextRun) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  ASSERT_TRUE(textBackgroundIs(reader, DacColour{0, 0, 0})) << reader.pane().capture(true);
  editBackground(reader);
  EXPECT_TRUE(textBackgroundIs(reader, editedBackground)) << reader.pane().capture(true);
  reader.pane().sendKeys("S");
  const std::string configFile = (reader.book() / "TXR314.CNF").string();
  ASSERT_TRUE(pollUntil([&] { return std::filesystem::exists(configFile); }));
  quit(reader);
  // The file may exist before its bytes are all written, so it is read after the reader has ended.
  ASSERT_TRUE(reader.waitForEnd().has_value());
  const std::vector<std::uint8_t> saved = readFileBytes(configFile);
  ASSERT_EQ(saved.size(), 30U);
  // Bytes 6, 7 and 8 are the red, green and blue of the background; the edit changed red alone.
  EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + 6, saved.begin() + 9), (std::vector<std::uint8_t>{2, 0, 0}));

  std::filesystem::remove(reader.besideBook("end.txt"));
  reader.start();
  openChapterOne(reader);
  EXPECT_TRUE(textBackgroundIs(reader, editedBackground)) << reader.pane().capture(true);
  quit(reader);
}

TEST_F(ReaderInTerminal, TheExitKeepingColoursKeepsTheEditedOnes) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  editBackground(reader);
  reader.pane().sendKeys("E");
  ASSERT_TRUE(reader.pane().waitFor(quitItem)) << reader.pane().capture();
  reader.pane().sendKeys("Down");
  reader.pane().sendKeys("Enter");
  ASSERT_TRUE(reader.waitForEnd().has_value());
  // Asked after the reader has ended, so these are the colours it left to the shell.
  EXPECT_EQ(reader.pane().query("#{pane_fg} #{pane_bg}"), hexColour(defaultText) + " " + hexColour(editedBackground));
}

}  // namespace
}  // namespace txr::testing
