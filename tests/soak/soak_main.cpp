// txrsoak: plays a long random key sequence on one book and checks the reader after every
// command; exit status 0 without a finding, 1 with one (reported with its reproducer), 2 for
// a usage error.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "soak/report.h"
#include "soak/shrink.h"

namespace {

namespace fs = std::filesystem;
using namespace txr::soak;

// Reads the options, then plays the asked number of runs, each with its own book and the next
// seed, and stops at the first finding. A run without one prints its figures; otherwise the
// actions are shrunk, replayed once more and reported with the files kept. Reports go to standard
// output, progress and usage errors to standard error.
constexpr const char* usageText =
    "usage: txrsoak [--book sample|capacity|generated|notes] [--seed N] [--keys N] [--runs N] [--keep DIR]\n"
    "               [--no-shrink]\n"
    "Plays N runs (1 by default) of about --keys keys each, with the seeds from --seed on; a\n"
    "generated or notes book is made anew from each seed. Exit status 1 at the first finding.\n";

int usage(const std::string& problem) {
  std::cerr << "txrsoak: " << problem << "\n" << usageText;
  return 2;
}

bool parseNumber(const std::string& text, std::uint64_t& value) {
  // Letting only digits through matters because std::stoull would skip leading spaces and turn
  // "-1" into a huge number.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoull(text);
  return true;
}

// The sample book is the build's, beside this program's folder.
void findBuild(const char* argv0) {
  // A folder already set in the environment wins.
  if (std::getenv("TXR_BUILD_DIR") != nullptr) return;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  // argv[0] serves only when the link cannot be read. Going up two levels from the program gives
  // the build folder: /b/soak/txrsoak gives /b.
  const fs::path program = error ? fs::absolute(argv0) : self;
  ::setenv("TXR_BUILD_DIR", program.parent_path().parent_path().c_str(), 1);
}

// One run and its report; false when it found something.
bool playRun(BookKind kind, std::uint64_t seed, std::uint64_t keys, bool shrinking, const std::optional<fs::path>& keep) {
  const SoakBook book(kind, seed);
  const auto started = std::chrono::steady_clock::now();
  const RunRecord record = soakRun(book, seed, keys, [&](std::uint64_t played) {
    std::cerr << "txrsoak: seed " << seed << ", " << played << " keys\n";
  });
  // Taken before the shrinking, so the figure covers the run alone.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The summary holds references, so the book and the record must live until the report is
  // written.
  const RunSummary summary{book, seed, record, seconds};
  if (!record.finding) {
    reportClean(std::cout, summary);
    return true;
  }
  const std::vector<Action> reproducer =
      shrinking ? shrink(book, record.start, record.actions, *record.finding) : record.actions;
  // Replayed so that the report describes the failure of the short sequence; if this replay finds
  // nothing, the run's own finding is told instead.
  const Replay again = replay(book, record.start, reproducer);
  // Kind, seed and process number keep programs running side by side from sharing a folder.
  const fs::path kept = keep ? *keep
                             : fs::temp_directory_path() / ("txrsoak-" + std::string(bookKindName(kind)) + "-" +
                                                            std::to_string(seed) + "-" + std::to_string(::getpid()));
  reportFinding(std::cout, summary, reproducer, again.finding.value_or(*record.finding), kept);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  BookKind kind = BookKind::Sample;
  std::uint64_t seed = 1;
  std::uint64_t keys = 10000;
  std::uint64_t runs = 1;
  bool shrinking = true;
  std::optional<fs::path> keep;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      std::cout << usageText;
      return 0;
    }
    if (option == "--no-shrink") {
      shrinking = false;
      continue;
    }
    // Every option from here on takes a value, so one standing last is refused before its name is
    // looked at.
    if (i + 1 >= argc) return usage(option + " needs a value");
    const std::string value = argv[++i];
    if (option == "--book") {
      const auto named = bookKindNamed(value);
      if (!named) return usage("no book kind " + value);
      kind = *named;
    } else if (option == "--seed") {
      if (!parseNumber(value, seed)) return usage("--seed takes a number");
    } else if (option == "--keys") {
      if (!parseNumber(value, keys)) return usage("--keys takes a number");
    } else if (option == "--runs") {
      // Zero runs would play nothing and still exit with 0, as if no finding had been made.
      if (!parseNumber(value, runs) || runs == 0) return usage("--runs takes a number from 1");
    } else if (option == "--keep") {
      keep = fs::path(value);
    } else {
      return usage("unknown option " + option);
    }
  }
  // Has to come before the first book is made, since the sample is looked for in the build folder.
  findBuild(argv[0]);
  for (std::uint64_t run = 0; run < runs; ++run) {
    // With --seed 5 and --runs 3 the seeds are 5, 6 and 7.
    if (!playRun(kind, seed + run, keys, shrinking, keep)) return 1;
  }
  return 0;
}
