/*
 * Checks that a reader which is killed, exits, is suspended or is resized leaves the terminal in
 * the right state. Each test forks a child that runs the platform on the pseudo-terminal, so fatal
 * signals end the child and not the test. The parent waits for the change of state with waitpid
 * and then inspects the output and the terminal mode through its own descriptors.
 */
#include "platform/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/terminal/terminal_platform.h"
#include "platform/video_bios.h"
#include "pseudo_terminal.h"

namespace txr {
namespace {

bool cooked(int fd) {
  termios mode{};
  ::tcgetattr(fd, &mode);
  return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
}

// Runs the reader's terminal in a child process on the pseudo-terminal, with its signal
// handling on and the screen up, then `body`; the child exits when the body returns.
pid_t runReader(test::PseudoTerminal& terminal, const std::function<void(TerminalPlatform&)>& body) {
  // Collecting stops across the fork and is resumed in the parent only, so the child never takes
  // output meant for the test.
  terminal.pauseCollecting();
  const pid_t pid = ::fork();
  if (pid != 0) {
    terminal.resumeCollecting();
    return pid;
  }
  ::setpgid(0, 0);  // a process group of its own that job control may stop
  {
    // Filled in here and not by optionsFor, which turns signal handling off.
    TerminalOptions options;
    options.inputFd = terminal.slave();
    options.outputFd = terminal.slave();
    options.terminalType = "xterm-256color";
    options.folder = std::filesystem::temp_directory_path().string();
    TerminalPlatform platform(options);
    setVideoMode(platform.video(), VideoMode::Text80x25);
    teletypeWrite(platform.video(), "on screen");
    platform.readTicks();
    platform.keyWaiting();
    platform.present();
    // Run inside the block, so a body that returns lets the platform's destructor restore the
    // terminal; _exit afterwards runs no destructors or exit handlers.
    body(platform);
  }
  ::_exit(0);
}

// With no options this returns when the child ends; WUNTRACED makes it return when the child stops
// as well.
int waitFor(pid_t pid, int options = 0) {
  int status = 0;
  ::waitpid(pid, &status, options);
  return status;
}

TEST(TerminalSignals, TerminatingAndFatalSignalsRestoreTheTerminalAndStillKill) {
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV}) {
    test::PseudoTerminal terminal(30, 100);
    const pid_t pid = runReader(terminal, [signalNumber](TerminalPlatform&) { ::raise(signalNumber); });
    const int status = waitFor(pid);
    // The child has to die of the signal itself. A handler that restored the terminal and then
    // exited would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << signalNumber;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_NE(terminal.output("\x1b[?1049l").find("\x1b[?1049l"), std::string::npos) << signalNumber;
    EXPECT_TRUE(cooked(terminal.slave())) << signalNumber;
  }
}

TEST(TerminalSignals, ExitRestoresTheTerminalToo) {
  test::PseudoTerminal terminal(30, 100);
  // std::exit does not unwind the stack, so the platform's destructor is not run and the restoring
  // must happen on the exit path.
  const pid_t pid = runReader(terminal, [](TerminalPlatform&) { std::exit(3); });
  const int status = waitFor(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_NE(terminal.output("\x1b[?1049l").find("\x1b[?1049l"), std::string::npos);
  EXPECT_TRUE(cooked(terminal.slave()));
}

TEST(TerminalSignals, ASuspendRestoresAndTheResumptionRedraws) {
  test::PseudoTerminal terminal(30, 100);
  const pid_t pid = runReader(terminal, [](TerminalPlatform& platform) {
    ::raise(SIGTSTP);
    // Reached only after SIGCONT. The four ticks give the platform time to redraw and keep the
    // child alive while the parent looks.
    platform.waitForInput(true, platform.readTicks() + 4);
  });
  const int stopped = waitFor(pid, WUNTRACED);
  ASSERT_TRUE(WIFSTOPPED(stopped));
  EXPECT_NE(terminal.output("\x1b[?1049l").find("\x1b[?1049l"), std::string::npos);
  EXPECT_TRUE(cooked(terminal.slave()));
  // Drops the first drawing, so the sequences found below belong to the resumption.
  terminal.clearOutput();
  ::kill(pid, SIGCONT);
  const std::string resumed = terminal.output("screen");
  EXPECT_NE(resumed.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(resumed.find("\x1b[2J"), std::string::npos);
  // Has to be checked before the child's wait runs out, since its normal end makes the terminal
  // cooked again.
  EXPECT_FALSE(cooked(terminal.slave()));
  const int status = waitFor(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(cooked(terminal.slave()));
}

TEST(TerminalSignals, AResizeRedrawsCentredInTheNewSize) {
  test::PseudoTerminal terminal(30, 100);
  const pid_t pid = runReader(terminal, [](TerminalPlatform& platform) {
    while (platform.readKey().charCode != 'q') {
    }
  });
  // Waits for the first drawing, so that clearing cannot leave part of it to be taken for the
  // redraw.
  terminal.output("screen");
  terminal.clearOutput();
  terminal.resize(28, 90);
  ::kill(pid, SIGWINCH);
  const std::string redrawn = terminal.output("screen");
  EXPECT_NE(redrawn.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(redrawn.find("\x1b[2;6H"), std::string::npos);  // row 1, column 5: (28 - 25) / 2, (90 - 80) / 2
  terminal.type("q");
  const int status = waitFor(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace txr
