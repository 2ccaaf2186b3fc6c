// txr314 treated roughly: its terminal resized many times in a row while it reads and while a
// dialog waits, stopped and continued with a dialog open, and a terminal that answers none of
// its questions. Each ends on the screen the headless reader shows, with nothing else in the
// terminal, and the reader goes on.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/pseudo_terminal.h"
#include "platform/terminal/vterm_terminal.h"
#include "programs/reader_in_tmux.h"
#include "programs/reader_steps.h"
#include "programs/screen_texts.h"
#include "support/program_files.h"

namespace txr::testing {
namespace {

// A tmux format for the modes a full-screen program switches: alternate screen, keypad, cursor
// keys, SGR mouse reports and cursor visibility. The reader's own state reads "1 1 1 1 0" and a
// plain shell's "0 0 0 0 1".
const std::string paneModes = "#{alternate_on} #{keypad_flag} #{keypad_cursor_flag} #{mouse_sgr_flag} #{cursor_flag}";

// The whole pane: the screen's rows where the reader centres them, and nothing around them.
std::vector<std::string> wholePane(const std::vector<std::string>& screen, unsigned columns, unsigned rows) {
  const ScreenOrigin origin = screenOrigin(columns, rows);
  std::vector<std::string> pane(rows);
  for (unsigned row = 0; row < screen.size(); ++row) {
    // Blank rows stay empty and get no margin. In a pane of 100 x 30 the screen fills rows 2 to
    // 26, and rows 0, 1 and 27 to 29 must be empty.
    if (!screen[row].empty()) pane[origin.row + row] = blanks(origin.column) + screen[row];
  }
  return pane;
}

// Stricter than waitForScreen: remains of an older layout in the margins make this fail, which is
// what the resize tests look for.
bool paneShows(const ReaderInTmux& reader, const std::vector<std::string>& screen, unsigned columns, unsigned rows) {
  return pollUntil([&] { return reader.pane().rows() == wholePane(screen, columns, rows); });
}

// Forty sizes one after the other, some too small for the screen, ending at 100 x 30.
void resizeStorm(ReaderInTmux& reader) {
  const unsigned sizes[][2] = {{81, 26}, {120, 40}, {60, 20}, {100, 25}, {80, 25}, {79, 24}, {132, 43}, {90, 28}};
  // Five rounds of the eight sizes, with no wait for the reader to redraw in between; 60 x 20 and
  // 79 x 24 are the ones too small.
  for (unsigned i = 0; i < 40; ++i) reader.resize(sizes[i % 8][0], sizes[i % 8][1]);
  reader.resize(100, 30);
}

TEST_F(ReaderInTerminal, AResizeStormEndsOnTheRightScreenWhileReadingAndInADialog) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  reader.pane().sendKeys("PgDn");
  // Confirms the screen before the storm, so that a later mismatch comes from the resizing.
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a PgDn"))) << reader.pane().capture();
  resizeStorm(reader);
  EXPECT_TRUE(paneShows(reader, headlessScreen("a a PgDn"), 100, 30)) << reader.pane().capture();

  reader.pane().sendKeys("q");
  ASSERT_TRUE(reader.pane().waitFor(quitItem)) << reader.pane().capture();
  resizeStorm(reader);
  EXPECT_TRUE(paneShows(reader, headlessScreen("a a PgDn q"), 100, 30)) << reader.pane().capture();
  // The menu still takes its keys.
  reader.pane().sendKeys("Escape");
  EXPECT_TRUE(paneShows(reader, headlessScreen("a a PgDn"), 100, 30)) << reader.pane().capture();
  quit(reader);
  const std::optional<ReaderEnd> end = reader.waitForEnd();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, 0);
}

TEST_F(ReaderInTerminal, AStopWithADialogOpenRestoresTheTerminalAndTheContinuationShowsTheDialogWhole) {
  ReaderLaunch launch;
  launch.asJob = true;
  ReaderInTmux reader(launch);
  reader.start();
  openChapterOne(reader);
  reader.pane().sendKeys("q");
  ASSERT_TRUE(reader.pane().waitFor(quitItem)) << reader.pane().capture();
  const std::optional<pid_t> pid = reader.readerPid();
  ASSERT_TRUE(pid.has_value());
  // Sent to the reader's process itself, as its recorded id survives the exec in the script.
  ASSERT_EQ(::kill(*pid, SIGTSTP), 0);
  // The mark appears only once the shell has seen the job stop, so the checks below do not run
  // while the reader is still putting the terminal back.
  ASSERT_TRUE(pollUntil([&] { return reader.stopped(); })) << reader.pane().capture();
  EXPECT_EQ(reader.pane().query(paneModes), "0 0 0 0 1");
  // Leaving the alternate screen must take the dialog with it.
  EXPECT_EQ(reader.pane().capture().find(quitItem), std::string::npos) << reader.pane().capture();
  // Asks the pane's terminal device from outside, while the reader is stopped. The blanks in the
  // searches below matter: a mode that is off is listed as "-icanon" or "-echo" and must not
  // match.
  const std::string mode = commandOutput("stty -a -F " + shellQuoted(reader.pane().query("#{pane_tty}")));
  EXPECT_NE(mode.find(" icanon "), std::string::npos) << mode;
  EXPECT_NE(mode.find(" echo "), std::string::npos) << mode;
  reader.continueInForeground();
  EXPECT_TRUE(paneShows(reader, headlessScreen("a a q"), 100, 30)) << reader.pane().capture();
  // The continued reader has to switch every mode on again, not just redraw.
  EXPECT_EQ(reader.pane().query(paneModes), "1 1 1 1 0");
  reader.pane().sendKeys("Enter");
  const std::optional<ReaderEnd> end = reader.waitForEnd();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, 0);
  EXPECT_TRUE(end->terminalModeRestored);
}

// txr314 on a pseudo-terminal that answers nothing, shown by libvterm as it draws.
class SilentTerminal {
 public:
  SilentTerminal() {
    copySampleBook(book_.path());
    // Collecting stays paused across the fork and is resumed in the parent alone.
    terminal_.pauseCollecting();
    pid_ = ::fork();
    // The child starts a session of its own first, because only a session leader without a
    // terminal can take the slave as its controlling terminal. It then enters the book folder,
    // since the reader is started without arguments. Failures leave through _exit, which skips the
    // exit handlers and buffers copied from the test process.
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(terminal_.slave(), TIOCSCTTY, 0);
      for (const int fd : {0, 1, 2}) ::dup2(terminal_.slave(), fd);
      if (::chdir(book_.path().c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::unsetenv("COLORTERM");
      const std::string program = programPath("txr314").string();
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    terminal_.resumeCollecting();
  }
  ~SilentTerminal() {
    // With WNOHANG a result of 0 means the child is still running; it is then killed and reaped,
    // so a failed test leaves no process behind. This runs before the members are destroyed, so
    // the terminal and the book outlive the child.
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // A copy would hold the same process id, and both destructors would try to end that child.
  SilentTerminal(const SilentTerminal&) = delete;
  SilentTerminal& operator=(const SilentTerminal&) = delete;

  void type(std::string_view bytes) { terminal_.type(bytes); }
  // Waits until the screen shows `text` somewhere.
  bool shows(std::string_view text) {
    return pollUntil([&] { return screenText().find(text) != std::string::npos; });
  }
  bool showsScreen(const std::vector<std::string>& expected) {
    return pollUntil([&] {
      const ScreenOrigin origin = screenOrigin(columns, rows);
      // Fed anew on each poll, so the comparison follows the output as it arrives.
      feedScreen();
      for (unsigned row = 0; row < expected.size(); ++row) {
        std::string line = screen_.rowText(origin.row + row);
        // Removes the centring margin, 10 columns here, so that the row lines up with a headless
        // one.
        line.erase(0, std::min<std::size_t>(origin.column, line.size()));
        if (line != expected[row]) return false;
      }
      return true;
    });
  }
  std::optional<int> exitCode(std::chrono::milliseconds timeout = patience) {
    int status = 0;
    if (!pollUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, timeout)) return std::nullopt;
    // The child has been reaped and its id may be given to another process, so the destructor must
    // not signal it.
    pid_ = -1;
    // Death by a signal gives no value, just like a timeout.
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
  }
  std::string screenText() {
    feedScreen();
    std::string text;
    for (unsigned row = 0; row < rows; ++row) text += screen_.rowText(row) + "\n";
    return text;
  }

  static constexpr unsigned rows = 30;
  static constexpr unsigned columns = 100;

 private:
  void feedScreen() {
    const std::string output = terminal_.output("\x1b");
    // The collected output keeps growing, so only the part after fed_ is new; feeding the whole
    // again would draw everything twice.
    screen_.feed(std::string_view(output).substr(fed_));
    fed_ = output.size();
  }

  TemporaryFolder book_;
  test::PseudoTerminal terminal_{rows, columns};
  test::VtermTerminal screen_{rows, columns};
  std::size_t fed_ = 0;
  pid_t pid_ = -1;
};

// The terminal never replies to queries, so each step has to appear within the polling time
// without an answer. The picture is recognised by the first two UTF-8 bytes that its block symbols
// share.
TEST(TerminalThatAnswersNothing, TheReaderShowsThePictureReadsAndEndsWithoutWaitingForAnAnswer) {
  SilentTerminal terminal;
  ASSERT_TRUE(terminal.shows(secondPrompt)) << terminal.screenText();
  terminal.type("a");
  // Block symbols, U+2580 to U+259F.
  ASSERT_TRUE(terminal.shows("\xE2\x96")) << "no picture\n" << terminal.screenText();
  terminal.type("a");
  EXPECT_TRUE(terminal.showsScreen(headlessScreen("a a"))) << terminal.screenText();
  terminal.type("q");
  EXPECT_TRUE(terminal.shows(quitItem)) << terminal.screenText();
  terminal.type("\r");
  // An exit code of 0 also proves that the reader ended by itself and not by a signal.
  EXPECT_EQ(terminal.exitCode(), 0);
}

}  // namespace
}  // namespace txr::testing
