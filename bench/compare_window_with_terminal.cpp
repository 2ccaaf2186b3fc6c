// txr314-window against txr314, side by side in one run on the sample book: the window reader
// on a virtual X display, the terminal reader in a pseudo-terminal of 80 x 25. For each: the
// time from start to its first screen (the title screen's first frame in the window, its
// first bytes on the terminal), the CPU time used while it sits idle on a reading screen, and
// the CPU time used while the text scrolls by itself at speed 4 (the default).
// Run build/bench/compare_window_with_terminal [--runs N] [--idle-seconds S] [--scroll-seconds S].
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "programs/window/virtual_display.h"
#include "pty_program.h"
#include "side_by_side.h"

namespace {

using namespace std::chrono_literals;
using txr::bench::Clock;
using txr::bench::cpuMillisecondsOf;
using txr::bench::milliseconds;
using txr::bench::printRow;
using txr::bench::PtyProgram;
using txr::testing::VirtualDisplay;

// A pixel inside the title screen's box frame (row 4, column 19) at the window's start
// factor of 2: it is black until the first frame is shown.
constexpr int titleFrameX = 19 * 9 * 2 + 4;
constexpr int titleFrameY = 4 * 16 * 2 + 4;

struct Measures {
  double firstScreenMs = 0;
  double idleCpuMs = 0;
  double scrollCpuMs = 0;
};

struct Durations {
  unsigned idleSeconds = 30;
  unsigned scrollSeconds = 30;
};

void fail(const std::string& what) {
  std::cerr << what << "\n";
  std::exit(2);
}

void copyBook(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  for (const char* name : {"TXR314.DCO", "TXR314.TCO", "TXR314.PCO"}) {
    std::filesystem::copy_file(from / name, to / name, std::filesystem::copy_options::overwrite_existing);
  }
}

// The CPU time a program uses in the next `seconds`.
double cpuOver(pid_t pid, unsigned seconds) {
  const double before = cpuMillisecondsOf(pid).value_or(0);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return cpuMillisecondsOf(pid).value_or(0) - before;
}

Measures runWindowReader(const VirtualDisplay& display, const std::filesystem::path& reader,
                         const std::filesystem::path& book, Durations durations) {
  Measures measures;
  const Clock::time_point started = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(book.c_str()) != 0) ::_exit(126);
    // Its closing notice would go into the benchmark's table.
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::execl(reader.c_str(), reader.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::optional<unsigned long> window;
  const Clock::time_point giveUp = started + 10s;
  while (Clock::now() < giveUp) {
    if (!window) window = display.findWindow("txr314");
    if (window && display.pixelAt(*window, titleFrameX, titleFrameY).value_or(0) != 0) break;
    std::this_thread::sleep_for(1ms);
  }
  if (Clock::now() >= giveUp) fail("txr314-window showed no title screen");
  measures.firstScreenMs = milliseconds(Clock::now() - started);
  display.focus(*window);
  // Past the title screen and the picture to the first page of the text.
  std::this_thread::sleep_for(500ms);
  display.keys("a");
  std::this_thread::sleep_for(500ms);
  display.keys("a");
  std::this_thread::sleep_for(1s);
  measures.idleCpuMs = cpuOver(pid, durations.idleSeconds);
  display.keys("space");
  measures.scrollCpuMs = cpuOver(pid, durations.scrollSeconds);
  // Escape stops the scrolling once the row has come in; the second opens the exit menu.
  display.keys("Escape");
  std::this_thread::sleep_for(500ms);
  display.keys("Escape");
  std::this_thread::sleep_for(300ms);
  display.keys("Return");
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("txr314-window ended with status " + std::to_string(status));
  return measures;
}

Measures runTerminalReader(const std::filesystem::path& reader, const std::filesystem::path& book, Durations durations) {
  Measures measures;
  PtyProgram program({reader.string()}, book, {"TERM=xterm-256color", "COLORTERM=truecolor"});
  if (!program.waitForText("Reading in the text", 0, 10s)) fail("txr314 showed no title screen");
  measures.firstScreenMs = milliseconds(Clock::now() - program.started());
  if (!program.waitForText("press any other key now", 0, 10s)) fail("txr314 did not finish loading");
  program.settle();
  program.press("a");
  program.press("a");
  std::this_thread::sleep_for(1s);
  measures.idleCpuMs = program.cpuMillisecondsOver(std::chrono::seconds(durations.idleSeconds));
  program.type(" ");
  measures.scrollCpuMs = program.cpuMillisecondsOver(std::chrono::seconds(durations.scrollSeconds));
  // Escape stops the scrolling once the row has come in, at the fastest speed: well within
  // the second read here. The second opens the exit menu.
  program.type("\x1b");
  program.readFor(1s);
  const std::size_t written = program.output().size();
  program.press("\x1b");
  if (!program.waitForText("Quit:", written, 10s)) fail("txr314 showed no exit menu");
  program.press("\r");
  program.finish();
  return measures;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned runs = 3;
  Durations durations;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (argument == "--idle-seconds" && i + 1 < argc) {
      durations.idleSeconds = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (argument == "--scroll-seconds" && i + 1 < argc) {
      durations.scrollSeconds = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else {
      std::cerr << "usage: compare_window_with_terminal [--runs N] [--idle-seconds S] [--scroll-seconds S]\n";
      return 2;
    }
  }
  if (!VirtualDisplay::available()) fail("Xvfb or xdotool is missing (scripts/debian-packages.sh installs them)");
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("txr-window-bench-" + std::to_string(::getpid()));
  const std::filesystem::path book = work / "book";
  copyBook(TXR_SAMPLE_BOOK, book);
  const VirtualDisplay display(1600, 1000);

  std::vector<Measures> windowRuns;
  std::vector<Measures> terminalRuns;
  for (unsigned run = 0; run < runs; ++run) {
    windowRuns.push_back(runWindowReader(display, TXR_WINDOW_READER, book, durations));
    terminalRuns.push_back(runTerminalReader(TXR_TERMINAL_READER, book, durations));
  }
  std::filesystem::remove_all(work);

  std::printf("The sample book, %u runs each, medians; idle for %u s on the first page, then scrolling at speed 4\n"
              "for %u s.\n",
              runs, durations.idleSeconds, durations.scrollSeconds);
  std::printf("%-36s %12s %12s %10s\n", "measure", "window", "terminal", "ratio");
  printRow("time to first screen (ms)", windowRuns, terminalRuns, &Measures::firstScreenMs);
  printRow("CPU time while idle (ms)", windowRuns, terminalRuns, &Measures::idleCpuMs);
  printRow("CPU time while scrolling (ms)", windowRuns, terminalRuns, &Measures::scrollCpuMs);
  return 0;
}
