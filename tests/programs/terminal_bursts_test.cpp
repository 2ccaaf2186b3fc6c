// txr314 in tmux given more than it can take at once: a paste and hundreds of page-downs in
// one burst, the wheel's bursts of steps, and keys typed while the terminal is too small to
// show what they do; each ends on the screen the headless reader shows after the same keys.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "programs/reader_in_tmux.h"
#include "programs/reader_steps.h"
#include "programs/screen_texts.h"
#include "support/program_files.h"

namespace txr::testing {
namespace {

std::string repeated(const std::string& item, unsigned times) {
  std::string items;
  for (unsigned i = 0; i < times; ++i) items += item + " ";
  return items;
}

// A folder with a generated novel of more than 500 screens.
class LongBook {
 public:
  LongBook() {
    const std::string source = (folder_.path() / "novel.book").string();
    const ProgramRun generated =
        runProgram("txrpress", "generate --seed 3 --words 100000 --out " + shellQuoted(source));
    EXPECT_EQ(generated.exitCode, 0) << generated.output;
    const ProgramRun pressed = runProgram("txrpress", "build " + shellQuoted(source) + " --no-check --out " +
                                                          shellQuoted(path().string()));
    EXPECT_EQ(pressed.exitCode, 0) << pressed.output;
  }
  std::filesystem::path path() const { return folder_.path() / "book"; }

 private:
  TemporaryFolder folder_;
};

TEST_F(ReaderInTerminal, APasteOfAThousandKeysLosesNone) {
  // The colour editor, then its keys: every D steps to the next of ten colour sets and the
  // letters choose the role shown, so the screen tells how many keys came, and in what order.
  std::string paste = "D";
  std::string script = "a a D";
  for (unsigned i = 1; i < 1000; ++i) {
    const char key = i % 3 != 0 ? 'D' : "TIPQNB"[i / 3 % 6];
    paste += key;
    script += std::string(" ") + key;
  }
  const std::vector<std::string> expected = headlessScreen(script);
  const std::string first256 = script.substr(0, 4 + 2 * 256);
  ASSERT_NE(expected, headlessScreen(first256)) << "the keys past the 256th must show";
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  reader.pane().paste(paste);
  EXPECT_TRUE(reader.waitForScreen(expected)) << reader.pane().capture();
  EXPECT_EQ(reader.pane().query("#{window_bell_flag}"), "0");
}

TEST_F(ReaderInTerminal, FiveHundredPageDownsAtOnceEndOnTheirScreen) {
  const LongBook book;
  const std::vector<std::string> expected = headlessScreen("a " + repeated("PgDn", 500), book.path());
  ASSERT_NE(expected, headlessScreen("a " + repeated("PgDn", 499), book.path())) << "the book ends too soon";
  ReaderLaunch launch;
  launch.arguments = {book.path().string()};
  ReaderInTmux reader(launch);
  reader.start();
  ASSERT_TRUE(reader.pane().waitFor(secondPrompt)) << reader.pane().capture();
  reader.pane().sendKeys("a");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a", book.path()))) << reader.pane().capture();
  reader.pane().sendKeys(repeated("PgDn", 500));
  EXPECT_TRUE(reader.waitForScreen(expected)) << reader.pane().capture();
}

TEST_F(ReaderInTerminal, TheWheelMovesALineAStepAndIsNoClick) {
  const std::string wheelDown = "\x1b[<65;40;12M";
  const std::string wheelUp = "\x1b[<64;40;12M";
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  // A notch of the wheel, as terminals send it: three steps.
  reader.pane().sendBytes(wheelDown + wheelDown + wheelDown);
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a Down Down Down"))) << reader.pane().capture();
  reader.pane().sendBytes(wheelUp);
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a Down Down Down Up"))) << reader.pane().capture();
  // A click would be Space, which beeps while the reader has no automatic scrolling.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(reader.pane().query("#{window_bell_flag}"), "0");
}

TEST_F(ReaderInTerminal, KeysWaitWhileTheTerminalIsTooSmall) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  reader.resize(60, 20);
  ASSERT_TRUE(reader.pane().waitFor("one has 60 x 20.")) << reader.pane().capture();
  // Q and Enter quit, but not while the exit menu cannot be seen.
  reader.pane().sendKeys("q Enter");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(reader.end().has_value()) << "the keys were taken unseen";
  EXPECT_NE(reader.pane().capture().find("one has 60 x 20."), std::string::npos) << reader.pane().capture();
  reader.resize(100, 30);
  const std::optional<ReaderEnd> end = reader.waitForEnd();
  ASSERT_TRUE(end.has_value()) << reader.pane().capture();
  EXPECT_EQ(end->exitCode, 0);
}

}  // namespace
}  // namespace txr::testing
