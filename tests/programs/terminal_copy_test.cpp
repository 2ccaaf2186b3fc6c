// txr314 in tmux on the sample book: a copy of three rows into COPIED.001, and a bookmark
// added, saved and gone to again after a restart, each screen compared with the one the
// headless reader shows after the same keys.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "programs/reader_in_tmux.h"
#include "programs/reader_steps.h"

namespace txr::testing {
namespace {

// Opened in binary so that CR LF is compared as written. A file that cannot be opened gives an
// empty string, which fails the comparison.
std::string contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(ReaderInTerminal, ACopyWritesItsFileAndABookmarkOutlivesARestart) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  const std::vector<std::string> reading = headlessScreen("a a");

  reader.pane().sendKeys("C");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a C"))) << reader.pane().capture();
  reader.pane().sendKeys("Enter Right Right Enter");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a C Enter Right Right Enter"))) << reader.pane().capture();
  reader.pane().sendKeys("Down Enter");
  ASSERT_TRUE(reader.waitForScreen(reading)) << reader.pane().capture();
  // Three rows, each closed by CR LF and with its blanks kept: the second is 12 blanks, the third
  // 24 + 1 + 30 = 55 characters. The file is read once without polling, so the wait for the
  // reading screen has to come first.
  EXPECT_EQ(contents(reader.book() / "COPIED.001"), std::string(35, ' ') + "KELL POINT\r\n" + std::string(12, ' ') +
                                                        "\r\n" + std::string(24, ' ') + "a" + std::string(30, ' ') +
                                                        "\r\n");

  reader.pane().sendKeys("B A Right Enter");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a B A Right Enter"))) << reader.pane().capture();
  // With -l tmux types the text as it stands instead of looking for key names in it. Enter would
  // be spelled out as letters too, so it goes in a call of its own.
  reader.pane().sendKeys("-l 'the first keeper'");
  reader.pane().sendKeys("Enter");
  ASSERT_TRUE(reader.waitForScreen(reading)) << reader.pane().capture();
  reader.pane().sendKeys("S");
  quit(reader);
  ASSERT_TRUE(reader.waitForEnd());

  reader.start();
  openChapterOne(reader);
  reader.pane().sendKeys("PgDn '\\'");
  // The headless reader is given this reader's own book folder here, so that it finds the bookmark
  // saved in the first run.
  const std::vector<std::string> picker = headlessScreen("a a PgDn \\", reader.book());
  ASSERT_NE(picker[3].find("the first keeper"), std::string::npos);
  ASSERT_TRUE(reader.waitForScreen(picker)) << reader.pane().capture();
  reader.pane().sendKeys("Enter");
  const std::vector<std::string> there = headlessScreen("a a PgDn \\ Enter", reader.book());
  EXPECT_EQ(there[0].find("KELL POINT"), 35U) << "the bookmark's row at the top";
  ASSERT_TRUE(reader.waitForScreen(there)) << reader.pane().capture();
  const std::vector<StyledRow> screen = reader.styledScreen();
  // The one Right in the dialog put the bookmark on POINT; KELL on the same row shows the
  // background without a mark.
  const std::optional<StyledCell> marked = cellStartingText(screen, "POINT");
  const std::optional<StyledCell> plain = cellStartingText(screen, "KELL");
  ASSERT_TRUE(marked && plain) << reader.pane().capture();
  EXPECT_NE(marked->background, plain->background) << describe(*marked) << " against " << describe(*plain);
  quit(reader);
}

}  // namespace
}  // namespace txr::testing
