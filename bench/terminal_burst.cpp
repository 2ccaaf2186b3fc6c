// txr314 given 500 page-downs at once, as a held key or a paste gives them, on a generated
// novel of more than 500 screens in a pseudo-terminal of 80 x 25: the time from the last key
// written to the final screen, against the time of one page-down in the same run. A reader
// that drew every screen of a burst would fall behind by all of them.
// Run build/bench/terminal_burst [--runs N].
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "pty_program.h"
#include "side_by_side.h"

namespace {

using namespace std::chrono_literals;
using txr::bench::Clock;
using txr::bench::median;
using txr::bench::milliseconds;
using txr::bench::PtyProgram;

constexpr unsigned burstKeys = 500;
constexpr unsigned singleKeys = 9;
const std::string pageDown = "\x1b[6~";

struct Measures {
  double onePageDownMs = 0;   // the median of single page-downs: key written to screen drawn
  double burstLagMs = 0;      // the burst's last key written to its final screen drawn
  double burstBytes = 0;      // what the burst made the reader write
};

// The time from the last key typed to the last output it caused.
double typeAndWait(PtyProgram& program, const std::string& keys) {
  program.type(keys);
  program.settle();
  return milliseconds(program.lastOutput() - program.typed());
}

Measures runReader(const std::filesystem::path& reader, const std::filesystem::path& book) {
  Measures measures;
  PtyProgram program({reader.string()}, book, {"TERM=xterm-256color", "COLORTERM=truecolor"});
  if (!program.waitForText("press any other key now", 0, 10s)) {
    std::cerr << "txr314 did not finish loading\n";
    std::exit(2);
  }
  program.settle();
  program.press("a");
  std::vector<double> singles;
  for (unsigned i = 0; i < singleKeys; ++i) singles.push_back(typeAndWait(program, pageDown));
  measures.onePageDownMs = median(singles);
  const std::size_t before = program.output().size();
  std::string burst;
  for (unsigned i = 0; i < burstKeys; ++i) burst += pageDown;
  measures.burstLagMs = typeAndWait(program, burst);
  measures.burstBytes = static_cast<double>(program.output().size() - before);
  program.press("q");
  program.press("\r");
  program.finish();
  return measures;
}

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status != 0) std::cerr << command << " failed\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else {
      std::cerr << "usage: terminal_burst [--runs N]\n";
      return 2;
    }
  }
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("txr-burst-" + std::to_string(::getpid()));
  std::filesystem::create_directories(work);
  const std::string press = std::string("'") + TXR_PRESS + "'";
  const std::string source = "'" + (work / "novel.book").string() + "'";
  const std::filesystem::path book = work / "book";
  if (run(press + " generate --seed 3 --words 100000 --out " + source + " >/dev/null") != 0 ||
      run(press + " build " + source + " --no-check --out '" + book.string() + "' >/dev/null") != 0) {
    return 2;
  }
  std::vector<double> single;
  std::vector<double> lag;
  std::vector<double> bytes;
  for (unsigned i = 0; i < runs; ++i) {
    const Measures measures = runReader(TXR_READER, book);
    single.push_back(measures.onePageDownMs);
    lag.push_back(measures.burstLagMs);
    bytes.push_back(measures.burstBytes);
  }
  std::filesystem::remove_all(work);
  std::printf("A generated novel in 80 x 25, %u runs, medians.\n", runs);
  std::printf("%-48s %10.2f\n", "one page-down, key to screen (ms)", median(single));
  std::printf("%-48s %10.2f\n", "500 at once, last key to final screen (ms)", median(lag));
  std::printf("%-48s %10.2f\n", "ratio: the burst's lag / one page-down", median(lag) / median(single));
  std::printf("%-48s %10.0f\n", "bytes written for the burst", median(bytes));
  return 0;
}
