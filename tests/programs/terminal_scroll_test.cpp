// Automatic scrolling in a real terminal (tmux): Space moves the text up a whole row at a
// time, "+" makes it faster, Space pauses, and PgUp stops it and pages back to the screen
// that the headless reader shows after the same rows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen_text.h"
#include "programs/reader_in_tmux.h"
#include "programs/reader_steps.h"

namespace txr::testing {
namespace {

using namespace std::chrono_literals;

// The rows of the first chapter's first pages one after the other, as PgDn shows them.
std::vector<std::string> firstRows(unsigned pages) {
  std::vector<std::string> rows;
  std::string script = "a a";
  for (unsigned page = 0; page < pages; ++page) {
    const std::vector<std::string> screen = headlessScreen(script);
    rows.insert(rows.end(), screen.begin(), screen.end());
    script += " PgDn";
  }
  return rows;
}

// How many rows the screen has scrolled from the first page, or -1 when it shows anything
// but 25 whole rows of the text in order.
int rowsScrolled(const std::vector<std::string>& screen, const std::vector<std::string>& text) {
  for (std::size_t first = 0; first + displayRows <= text.size(); ++first) {
    if (std::equal(screen.begin(), screen.end(), text.begin() + static_cast<std::ptrdiff_t>(first))) {
      return static_cast<int>(first);
    }
  }
  return -1;
}

// Watches the screen until it has scrolled `rows` rows: every look must show whole rows of the
// text, never fewer than the look before. Returns the rows scrolled at the last look.
int watchScrolling(const ReaderInTmux& reader, const std::vector<std::string>& text, int rows, int largestStep) {
  int shown = rowsScrolled(reader.screenRows(), text);
  const auto giveUp = std::chrono::steady_clock::now() + 20s;
  while (shown < rows && std::chrono::steady_clock::now() < giveUp) {
    const std::vector<std::string> screen = reader.screenRows();
    const int now = rowsScrolled(screen, text);
    EXPECT_GE(now, shown) << reader.pane().capture();
    EXPECT_LE(now - shown, largestStep) << reader.pane().capture();
    if (now < shown) return now;
    shown = now;
  }
  return shown;
}

std::string downs(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += " Down";
  return keys;
}

TEST_F(ReaderInTerminal, SpaceScrollsRowByRowAndPgUpStopsAndPagesBack) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  const std::vector<std::string> text = firstRows(5);
  reader.pane().sendKeys("Space");
  // At speed 4 a row takes 16 frames of a tick each, about a second: every row is seen.
  ASSERT_EQ(watchScrolling(reader, text, 3, 1), 3);
  for (int faster = 0; faster < 4; ++faster) {
    reader.pane().sendKeys("+");
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_GE(watchScrolling(reader, text, 40, displayRows), 40);
  reader.pane().sendKeys("Space");
  int paused = -1;
  ASSERT_TRUE(pollUntil([&] {
    const int before = rowsScrolled(reader.screenRows(), text);
    std::this_thread::sleep_for(300ms);
    paused = rowsScrolled(reader.screenRows(), text);
    return paused == before && paused > 0;
  }));
  // The row that was coming in finishes before the page back.
  reader.pane().sendKeys("PgUp");
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a" + downs(paused + 1) + " PgUp"))) << reader.pane().capture();
  EXPECT_EQ(reader.pane().query("#{window_bell_flag}"), "0");
  quit(reader);
}

}  // namespace
}  // namespace txr::testing
