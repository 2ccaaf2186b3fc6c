// txr314 scrolling by itself against less doing nothing, side by side in one run: each in a
// pseudo-terminal of 80 x 25 on a book of numbered rows (less on its text), txr314 at speed 4
// and less idle for the same time, then txr314 at speed 0; the CPU each used, and txr314's
// CPU and bytes per row scrolled in, the rows counted on the screen it drew (libvterm).
// Run build/bench/compare_scrolling [--runs N] [--seconds S].
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pty_program.h"
#include "side_by_side.h"

namespace {

using namespace std::chrono_literals;
using txr::bench::Clock;
using txr::bench::printRow;
using txr::bench::PtyProgram;

constexpr unsigned bookRows = 4000;
constexpr unsigned screenRows = 25;
constexpr unsigned screenColumns = 80;
constexpr double fastSeconds = 10;
const std::string lessPrompt = "BENCHPROMPT";

struct Measures {
  double cpuMs = 0;          // txr314 scrolling at speed 4, less idle
  double corePercent = 0;
  double rows = 0;           // rows scrolled in at speed 4
  double microsPerRow = 0;
  double fastRows = 0;       // rows scrolled in at speed 0
  double fastMicrosPerRow = 0;
  double fastBytesPerRow = 0;  // written to the terminal at speed 0
};

// The plain etext: one chapter of one-line paragraphs "Line 1." to "Line N.".
std::string numberedText() {
  std::string text = "Numbers\nby Bench Writer\n\nCHAPTER I\n\n";
  for (unsigned n = 1; n <= bookRows; ++n) text += "Line " + std::to_string(n) + ".\n\n";
  return text;
}

// The terminal's screen after everything the program wrote, as rows of text.
std::vector<std::string> screenOf(const std::string& output) {
  std::unique_ptr<VTerm, void (*)(VTerm*)> terminal(vterm_new(screenRows, screenColumns), vterm_free);
  vterm_set_utf8(terminal.get(), 1);
  VTermScreen* screen = vterm_obtain_screen(terminal.get());
  vterm_screen_reset(screen, 1);
  vterm_input_write(terminal.get(), output.data(), output.size());
  std::vector<std::string> rows;
  for (int row = 0; row < static_cast<int>(screenRows); ++row) {
    std::string text;
    for (int column = 0; column < static_cast<int>(screenColumns); ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      text += cell.chars[0] > 0 && cell.chars[0] < 0x80 ? static_cast<char>(cell.chars[0]) : ' ';
    }
    rows.push_back(text);
  }
  return rows;
}

// The number of the book's line at the top of the screen, from the first numbered row.
std::optional<int> topLine(const std::vector<std::string>& screen) {
  for (std::size_t row = 0; row < screen.size(); ++row) {
    const std::size_t at = screen[row].find("Line ");
    if (at != std::string::npos) return std::atoi(screen[row].c_str() + at + 5) - static_cast<int>(row);
  }
  return std::nullopt;
}

[[noreturn]] void fail(const char* what, const PtyProgram& program) {
  std::cerr << what << "; it wrote " << program.output().size() << " bytes\n";
  std::exit(2);
}

int linesScrolled(const PtyProgram& program, int topBefore) {
  const std::optional<int> top = topLine(screenOf(program.output()));
  if (!top) fail("txr314's screen shows no numbered line", program);
  return *top - topBefore;
}

Clock::duration duration(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

Measures runReader(const std::filesystem::path& reader, const std::filesystem::path& book, double seconds) {
  Measures measures;
  PtyProgram program({reader.string()}, book, {"TERM=xterm-256color", "COLORTERM=truecolor"});
  if (!program.waitForText("press any other key now", 0, 10s)) fail("txr314 showed no title screen", program);
  program.settle();
  program.press("a");
  const int firstTop = linesScrolled(program, 0);
  program.type(" ");
  measures.cpuMs = program.cpuMillisecondsOver(duration(seconds));
  measures.corePercent = measures.cpuMs / (seconds * 10);
  measures.rows = linesScrolled(program, firstTop);
  measures.microsPerRow = measures.rows > 0 ? measures.cpuMs * 1000 / measures.rows : 0;
  // Four times faster, one key a frame at the most: keys typed ahead are dropped.
  for (int faster = 0; faster < 4; ++faster) {
    program.type("+");
    program.readFor(200ms);
  }
  const int fastTop = linesScrolled(program, 0);
  const std::size_t bytesBefore = program.output().size();
  const double fastCpu = program.cpuMillisecondsOver(duration(fastSeconds));
  const auto fastBytes = static_cast<double>(program.output().size() - bytesBefore);
  measures.fastRows = linesScrolled(program, fastTop);
  if (measures.fastRows > 0) {
    measures.fastMicrosPerRow = fastCpu * 1000 / measures.fastRows;
    measures.fastBytesPerRow = fastBytes / measures.fastRows;
  }
  // Escape stops the scrolling; once the screen stands still the second opens the exit menu,
  // and Enter quits.
  program.type("\x1b");
  std::size_t written = 0;
  do {
    written = program.output().size();
    program.readFor(300ms);
  } while (program.output().size() != written);
  program.press("\x1b");
  if (!program.waitForText("Quit:", written, 10s)) fail("txr314 showed no exit menu", program);
  program.press("\r");
  program.finish();
  return measures;
}

Measures runLess(const std::filesystem::path& less, const std::filesystem::path& text, double seconds) {
  Measures measures;
  PtyProgram program({less.string(), "-Ps" + lessPrompt, text.filename().string()}, text.parent_path(),
                     {"TERM=xterm-256color", "LESSHISTFILE=-", "LESS="});
  if (!program.waitForText(lessPrompt, 0, 10s)) fail("less showed no prompt", program);
  program.settle();
  measures.cpuMs = program.cpuMillisecondsOver(duration(seconds));
  measures.corePercent = measures.cpuMs / (seconds * 10);
  program.press("q");
  program.finish();
  return measures;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned runs = 3;
  double seconds = 30;
  std::filesystem::path less = "/usr/bin/less";
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (argument == "--seconds" && i + 1 < argc) {
      seconds = std::max(1.0, std::atof(argv[++i]));
    } else {
      std::cerr << "usage: compare_scrolling [--runs N] [--seconds S]\n";
      return 2;
    }
  }
  if (!std::filesystem::exists(less)) {
    std::cerr << less << " is missing (Debian's less package)\n";
    return 2;
  }
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("txr-scroll-" + std::to_string(::getpid()));
  const std::filesystem::path text = work / "numbered.txt";
  const std::filesystem::path book = work / "book";
  std::filesystem::create_directories(book);
  std::ofstream(text) << numberedText();
  const std::string press = "'" + std::string(TXR_PRESS) + "' build --plain '" + text.string() + "' --out '" +
                            book.string() + "' >/dev/null";
  if (std::system(press.c_str()) != 0) {
    std::cerr << "txrpress could not press the numbered book\n";
    return 2;
  }

  std::vector<Measures> readerRuns;
  std::vector<Measures> lessRuns;
  for (unsigned run = 0; run < runs; ++run) {
    readerRuns.push_back(runReader(TXR_READER, book, seconds));
    lessRuns.push_back(runLess(less, text, seconds));
  }
  std::filesystem::remove_all(work);

  std::printf("80 x 25, %u runs each, medians: txr314 scrolling at speed 4 for %.0f s (then %.0f s at speed 0),\n"
              "less idle for the same time on the same text.\n",
              runs, seconds, fastSeconds);
  std::printf("%-36s %12s %12s %10s\n", "measure", "txr314", "less", "ratio");
  printRow("CPU time (ms)", readerRuns, lessRuns, &Measures::cpuMs);
  printRow("per cent of one core", readerRuns, lessRuns, &Measures::corePercent);
  printRow("rows scrolled in at speed 4", readerRuns, lessRuns, &Measures::rows);
  printRow("CPU per row at speed 4 (us)", readerRuns, lessRuns, &Measures::microsPerRow);
  printRow("rows scrolled in at speed 0", readerRuns, lessRuns, &Measures::fastRows);
  printRow("CPU per row at speed 0 (us)", readerRuns, lessRuns, &Measures::fastMicrosPerRow);
  printRow("bytes written per row at speed 0", readerRuns, lessRuns, &Measures::fastBytesPerRow);
  return 0;
}
