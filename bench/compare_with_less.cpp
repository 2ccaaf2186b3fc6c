// txr314 against less, side by side in one run: each in a pseudo-terminal of 80 x 25 on the
// sample book (less on its plain text), the same reading session of 40 page-downs and 40
// page-ups, and for each measure the median over the runs and the ratio txr314 / less.
// Run build/bench/compare_with_less [--runs N].
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "pty_program.h"
#include "side_by_side.h"

namespace {

using namespace std::chrono_literals;
using txr::bench::Clock;
using txr::bench::milliseconds;
using txr::bench::printRow;
using txr::bench::PtyProgram;

constexpr unsigned sessionPages = 40;
const std::string pageDown = "\x1b[6~";
const std::string pageUp = "\x1b[5~";
const std::string lessPrompt = "BENCHPROMPT";

struct Measures {
  double firstScreenMs = 0;  // the reader's title screen, less's first page
  double readyMs = 0;        // until a key would begin reading: the reader has loaded the book
  double sessionCpuMs = 0;
  double runCpuMs = 0;
  double sessionBytes = 0;
  double runBytes = 0;
};

// The reading session both programs get once their first text screen is up.
void readingSession(PtyProgram& program, Measures& measures) {
  const std::size_t bytesBefore = program.output().size();
  const double cpuBefore = program.cpuMilliseconds().value_or(0);
  for (unsigned i = 0; i < sessionPages; ++i) program.press(pageDown);
  for (unsigned i = 0; i < sessionPages; ++i) program.press(pageUp);
  measures.sessionCpuMs = program.cpuMilliseconds().value_or(0) - cpuBefore;
  measures.sessionBytes = static_cast<double>(program.output().size() - bytesBefore);
}

void fail(const char* what, const PtyProgram& program) {
  std::cerr << what << "; it wrote " << program.output().size() << " bytes\n";
  std::exit(2);
}

Measures runReader(const std::filesystem::path& reader, const std::filesystem::path& book) {
  Measures measures;
  PtyProgram program({reader.string()}, book, {"TERM=xterm-256color", "COLORTERM=truecolor"});
  if (!program.waitForText("Reading in the text", 0, 10s)) fail("txr314 showed no title screen", program);
  measures.firstScreenMs = milliseconds(Clock::now() - program.started());
  if (!program.waitForText("press any other key now", 0, 10s)) fail("txr314 did not finish loading", program);
  measures.readyMs = milliseconds(Clock::now() - program.started());
  program.settle();
  // Past the title screen and the picture to the first page of the text.
  program.press("a");
  program.press("a");
  readingSession(program, measures);
  program.press("\x1b");
  program.press("\r");
  measures.runCpuMs = program.finish();
  measures.runBytes = static_cast<double>(program.output().size());
  return measures;
}

Measures runLess(const std::filesystem::path& less, const std::filesystem::path& text) {
  Measures measures;
  PtyProgram program({less.string(), "-Ps" + lessPrompt, text.filename().string()}, text.parent_path(),
                     {"TERM=xterm-256color", "LESSHISTFILE=-", "LESS="});
  if (!program.waitForText(lessPrompt, 0, 10s)) fail("less showed no prompt", program);
  measures.firstScreenMs = milliseconds(Clock::now() - program.started());
  measures.readyMs = measures.firstScreenMs;
  program.settle();
  readingSession(program, measures);
  program.press("q");
  measures.runCpuMs = program.finish();
  measures.runBytes = static_cast<double>(program.output().size());
  return measures;
}

// The book's running text from its source: no header, no help page, no markup.
std::string plainText(const std::string& source) {
  std::istringstream lines(source);
  std::string text;
  bool inHeader = true;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("@end", 0) == 0) inHeader = false;
    if (inHeader || line.rfind("@", 0) == 0) continue;
    for (const char* mark : {">> ", "> ", "^ ", "# "}) {
      if (line.rfind(mark, 0) == 0) line.erase(0, std::string(mark).size());
    }
    line.erase(std::remove(line.begin(), line.end(), '_'), line.end());
    text += line + "\n";
  }
  return text;
}

std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  ::pclose(pipe);
  return output;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned runs = 5;
  std::filesystem::path reader = TXR_READER;
  std::filesystem::path press = TXR_PRESS;
  std::filesystem::path sampleBook = TXR_SAMPLE_BOOK;
  std::filesystem::path less = "/usr/bin/less";
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (argument == "--less" && i + 1 < argc) {
      less = argv[++i];
    } else {
      std::cerr << "usage: compare_with_less [--runs N] [--less PATH]\n";
      return 2;
    }
  }
  if (!std::filesystem::exists(less)) {
    std::cerr << less << " is missing (Debian's less package)\n";
    return 2;
  }

  // The reader reads a copy of the book, so that settings saved in the build's copy do not count.
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("txr-bench-" + std::to_string(::getpid()));
  const std::filesystem::path book = work / "book";
  std::filesystem::create_directories(book);
  for (const char* name : {"TXR314.DCO", "TXR314.TCO", "TXR314.PCO"}) {
    std::filesystem::copy_file(sampleBook / name, book / name);
  }
  const std::filesystem::path text = work / "kell-point.txt";
  std::ofstream(text) << plainText(commandOutput("'" + press.string() + "' dump '" + sampleBook.string() + "' 2>/dev/null"));

  std::vector<Measures> readerRuns;
  std::vector<Measures> lessRuns;
  for (unsigned run = 0; run < runs; ++run) {
    readerRuns.push_back(runReader(reader, book));
    lessRuns.push_back(runLess(less, text));
  }
  std::filesystem::remove_all(work);

  std::printf("The sample book in 80 x 25, %u runs each, medians; the session is %u page-downs and %u page-ups.\n",
              runs, sessionPages, sessionPages);
  std::printf("%-32s %12s %12s %10s\n", "measure", "txr314", "less", "ratio");
  printRow("time to first screen (ms)", readerRuns, lessRuns, &Measures::firstScreenMs);
  printRow("time until ready to read (ms)", readerRuns, lessRuns, &Measures::readyMs);
  printRow("CPU time, session (ms)", readerRuns, lessRuns, &Measures::sessionCpuMs);
  printRow("CPU time, whole run (ms)", readerRuns, lessRuns, &Measures::runCpuMs);
  printRow("bytes written, session", readerRuns, lessRuns, &Measures::sessionBytes);
  printRow("bytes written, whole run", readerRuns, lessRuns, &Measures::runBytes);
  return 0;
}
