// txr314 against less, side by side in one run: a generated novel of about 100,000 words
// pressed into book files, each program in a pseudo-terminal of 100 x 30 (less on the novel's
// plain text) for a whole run: start, the first screen (the reader's title screen), 40
// page-downs and 40 page-ups, and the way out (the reader's exit menu and closing notice).
// For each measure the median over the runs and the ratio txr314 / less; then where each
// program's CPU time goes, by stage and, under callgrind, by object and function.
// Run build/bench/compare_with_less [--runs N] [--words N] [--baseline READER] [--no-profile];
// --counts DIR keeps the callgrind counts there for callgrind_annotate.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "callgrind_profile.h"
#include "pty_program.h"
#include "side_by_side.h"

namespace {

using namespace std::chrono_literals;
using txr::bench::CallgrindProfile;
using txr::bench::Clock;
using txr::bench::milliseconds;
using txr::bench::printRow;
using txr::bench::PtyProgram;
using txr::bench::PtySize;

constexpr unsigned sessionPages = 40;
constexpr PtySize terminalSize{100, 30};
// The sequences an xterm sends for Page Down and, below, Page Up; both programs get the same ones.
const std::string pageDown = "\x1b[6~";
const std::string pageUp = "\x1b[5~";
// A word that the novel is not expected to contain, so finding it in the output means that less
// has drawn its prompt.
const std::string lessPrompt = "BENCHPROMPT";

// Each field is a double so that one pointer-to-member type can select any of them for the tables
// and medians. A stage that a program does not have stays 0.
struct Measures {
  double firstScreenMs = 0;  // the reader's title screen, less's first page
  double readyMs = 0;        // until a key would begin reading: the reader has loaded the book
  double sessionCpuMs = 0;
  double runCpuMs = 0;
  double peakResidentKb = 0;
  double sessionBytes = 0;
  double runBytes = 0;
  // Where the CPU time goes: up to the first screen, loading, the first text screen, the
  // session, the way out.
  double startCpuMs = 0;
  double loadCpuMs = 0;
  double openCpuMs = 0;
  double exitCpuMs = 0;
  double userCpuMs = 0;
  double systemCpuMs = 0;
};

// How a program is started: its command (under callgrind, or as it is), folder and setting.
struct Launch {
  // Empty for a plain run; under callgrind it holds the words of callgrindCommand.
  std::vector<std::string> prefix;
  // How long to wait for each expected text. The profile runs raise it to 120 s, as callgrind
  // slows a program down many times.
  std::chrono::seconds patience = 10s;
};

// The prefix goes in front, so the program and its arguments become the arguments of valgrind.
// With an empty prefix the command comes back unchanged.
std::vector<std::string> launched(const Launch& launch, std::vector<std::string> command) {
  command.insert(command.begin(), launch.prefix.begin(), launch.prefix.end());
  return command;
}

double cpuNow(const PtyProgram& program) { return program.cpuMilliseconds().value_or(0); }

// The reading session both programs get once their first text screen is up.
void readingSession(PtyProgram& program, Measures& measures) {
  // Output and CPU time are running totals since the program's start, so the session's share is
  // the difference between two readings. The caller lets the screen settle first, or late drawing
  // would be counted here.
  const std::size_t bytesBefore = program.output().size();
  const double cpuBefore = cpuNow(program);
  for (unsigned i = 0; i < sessionPages; ++i) program.press(pageDown);
  for (unsigned i = 0; i < sessionPages; ++i) program.press(pageUp);
  measures.sessionCpuMs = cpuNow(program) - cpuBefore;
  measures.sessionBytes = static_cast<double>(program.output().size() - bytesBefore);
}

// Ends the whole benchmark with status 2: a run that missed a screen has no figures fit for a
// median.
void fail(const char* what, const PtyProgram& program) {
  std::cerr << what << "; it wrote " << program.output().size() << " bytes\n";
  std::exit(2);
}

// The usage from finish() covers the whole run, so the way out is what remains after
// `cpuBeforeExit`. With 50 ms read before the first exit key and 53 ms in all, the way out took 3
// ms. The output is measured after finish() so that closing text it collects is included.
void finishRun(PtyProgram& program, double cpuBeforeExit, Measures& measures) {
  const txr::bench::ProgramUsage usage = program.finish();
  measures.runCpuMs = usage.cpuMs();
  measures.userCpuMs = usage.userMs;
  measures.systemCpuMs = usage.systemMs;
  measures.peakResidentKb = usage.peakResidentKb;
  measures.exitCpuMs = measures.runCpuMs - cpuBeforeExit;
  measures.runBytes = static_cast<double>(program.output().size());
}

// Goes through the reader's stages in order, reading the CPU total at each boundary. The waits
// must keep this order, since each stage is the difference from the readings before it.
Measures runReader(const Launch& launch, const std::filesystem::path& reader, const std::filesystem::path& book) {
  Measures measures;
  PtyProgram program(launched(launch, {reader.string()}), book, {"TERM=xterm-256color", "COLORTERM=truecolor"},
                     terminalSize);
  // This text is on the title screen while the book is still loading, so it marks the first screen
  // and not readiness.
  if (!program.waitForText("Reading in the text", 0, launch.patience)) fail("txr314 showed no title screen", program);
  measures.firstScreenMs = milliseconds(Clock::now() - program.started());
  measures.startCpuMs = cpuNow(program);
  if (!program.waitForText("press any other key now", 0, launch.patience)) fail("txr314 did not finish loading", program);
  measures.readyMs = milliseconds(Clock::now() - program.started());
  program.settle();
  measures.loadCpuMs = cpuNow(program) - measures.startCpuMs;
  // The generated novel has no picture: the first key opens the first chapter.
  program.press("a");
  // Both earlier stages are taken off the running total: readings of 5, 20 and 26 ms give 5 for
  // the start, 15 for loading and 6 for this screen.
  measures.openCpuMs = cpuNow(program) - measures.startCpuMs - measures.loadCpuMs;
  readingSession(program, measures);
  const double cpuBeforeExit = cpuNow(program);
  // Escape opens the exit menu and Enter confirms it. The CPU total is read before both keys, so
  // the menu belongs to the way out.
  program.press("\x1b");
  program.press("\r");
  finishRun(program, cpuBeforeExit, measures);
  return measures;
}

// The counterpart of runReader with the same session. less has no separate loading or opening step
// here, so those two stages stay 0 and its table shows 0.00 for them.
Measures runLess(const Launch& launch, const std::filesystem::path& less, const std::filesystem::path& text) {
  Measures measures;
  // An empty LESS drops options from the user's environment and LESSHISTFILE=- keeps less from
  // using a history file, so personal settings do not change the result. -Ps sets the short prompt
  // that the wait below looks for.
  PtyProgram program(launched(launch, {less.string(), "-Ps" + lessPrompt, text.filename().string()}),
                     text.parent_path(), {"TERM=xterm-256color", "LESSHISTFILE=-", "LESS="}, terminalSize);
  if (!program.waitForText(lessPrompt, 0, launch.patience)) fail("less showed no prompt", program);
  measures.firstScreenMs = milliseconds(Clock::now() - program.started());
  // less takes keys as soon as its prompt is up, so the first screen and readiness are the same
  // moment.
  measures.readyMs = measures.firstScreenMs;
  measures.startCpuMs = cpuNow(program);
  // CPU time spent settling comes after the start reading and before the session's first one, so
  // it counts only towards the whole run.
  program.settle();
  readingSession(program, measures);
  const double cpuBeforeExit = cpuNow(program);
  program.press("q");
  finishRun(program, cpuBeforeExit, measures);
  return measures;
}

// Later steps need the files that these commands make, so a non-zero status stops the benchmark.
void run(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::cerr << "failed: " << command << "\n";
    std::exit(2);
  }
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

void printTable(const char* first, const char* second, const std::vector<Measures>& a,
                const std::vector<Measures>& b) {
  std::printf("%-36s %12s %12s %10s\n", "measure", first, second, "ratio");
  printRow("time to first screen (ms)", a, b, &Measures::firstScreenMs);
  printRow("time until ready to read (ms)", a, b, &Measures::readyMs);
  printRow("CPU time, session (ms)", a, b, &Measures::sessionCpuMs);
  printRow("CPU time, whole run (ms)", a, b, &Measures::runCpuMs);
  printRow("peak resident memory (KiB)", a, b, &Measures::peakResidentKb);
  printRow("bytes written, session", a, b, &Measures::sessionBytes);
  printRow("bytes written, whole run", a, b, &Measures::runBytes);
}

// The pointer to member picks the measure, so one function serves every row. `runs` must not be
// empty; main makes at least one run.
double medianOf(const std::vector<Measures>& runs, double Measures::*field) {
  std::vector<double> values;
  for (const Measures& m : runs) values.push_back(m.*field);
  return txr::bench::median(values);
}

// Each figure is a ratio of two medians and not the median of the ratios run by run. Below 1 the
// named reader needs less than less does: 40 ms against 80 ms prints 0.50.
void printTargets(const char* name, const std::vector<Measures>& runs, const std::vector<Measures>& less) {
  auto ratio = [&](double Measures::*field) { return medianOf(runs, field) / medianOf(less, field); };
  std::printf("%-12s %18.2f %18.2f %18.2f\n", name, ratio(&Measures::runCpuMs), ratio(&Measures::peakResidentKb),
              ratio(&Measures::firstScreenMs));
}

// Each median is taken on its own and may come from a different run, so the stages need not add up
// to the whole run.
void printStages(const char* name, const std::vector<Measures>& runs) {
  std::printf("%s, CPU time by stage (ms, medians):\n", name);
  auto stage = [&](const char* what, double Measures::*field) {
    std::printf("  %-34s %10.2f\n", what, medianOf(runs, field));
  };
  stage("start to the first screen", &Measures::startCpuMs);
  stage("loading until ready", &Measures::loadCpuMs);
  stage("the first text screen", &Measures::openCpuMs);
  stage("the session", &Measures::sessionCpuMs);
  stage("the way out", &Measures::exitCpuMs);
  stage("whole run, in user space", &Measures::userCpuMs);
  stage("whole run, in the kernel", &Measures::systemCpuMs);
}

// One more run of each program under callgrind: counted instructions do not depend on how
// busy the machine is.
void printProfiles(const std::filesystem::path& countsFolder, const std::filesystem::path& reader,
                   const std::filesystem::path& book, const std::filesystem::path& less,
                   const std::filesystem::path& text) {
  const std::filesystem::path readerCounts = countsFolder / "txr314.callgrind";
  const std::filesystem::path lessCounts = countsFolder / "less.callgrind";
  // The returned measures are dropped, because times under callgrind say nothing about normal
  // speed. Only the counts files matter, and callgrind writes them when the program ends, so both
  // runs must finish before the files are read.
  runReader(Launch{txr::bench::callgrindCommand(readerCounts), 120s}, reader, book);
  runLess(Launch{txr::bench::callgrindCommand(lessCounts), 120s}, less, text);
  const std::optional<CallgrindProfile> readerProfile = txr::bench::readCallgrindProfile(readerCounts);
  const std::optional<CallgrindProfile> lessProfile = txr::bench::readCallgrindProfile(lessCounts);
  if (!readerProfile || !lessProfile) {
    std::printf("\ncallgrind_annotate could not read the counts\n");
    return;
  }
  std::printf("\nOne whole run of each under callgrind: instructions txr314 / less %.2f\n",
              readerProfile->instructions / lessProfile->instructions);
  std::printf("txr314:\n");
  // The prefix adds a third list, of the reader's own functions with what they call. less is
  // printed without one and gets two lists.
  printCallgrindProfile(*readerProfile, 6, 16, "txr::");
  std::printf("less:\n");
  printCallgrindProfile(*lessProfile, 4, 8);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned runs = 5;
  unsigned words = 100000;
  bool profile = true;
  std::filesystem::path countsFolder;
  std::filesystem::path reader = TXR_READER;
  std::filesystem::path baseline;
  std::filesystem::path press = TXR_PRESS;
  std::filesystem::path less = "/usr/bin/less";
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, and the lower bound turns that into one run,
      // so the medians have a value to work on.
      runs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (argument == "--words" && i + 1 < argc) {
      words = static_cast<unsigned>(std::max(1000, std::atoi(argv[++i])));
    } else if (argument == "--baseline" && i + 1 < argc) {
      baseline = argv[++i];
    } else if (argument == "--less" && i + 1 < argc) {
      less = argv[++i];
    } else if (argument == "--counts" && i + 1 < argc) {
      countsFolder = argv[++i];
    } else if (argument == "--no-profile") {
      profile = false;
    } else {
      std::cerr << "usage: compare_with_less [--runs N] [--words N] [--baseline READER] [--less PATH] [--counts DIR]\n"
                   "       [--no-profile]\n";
      return 2;
    }
  }
  if (!std::filesystem::exists(less)) {
    std::cerr << less << " is missing (Debian's less package)\n";
    return 2;
  }

  // The process number keeps two benchmarks running at once out of each other's files.
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("txr-bench-" + std::to_string(::getpid()));
  const std::filesystem::path book = work / "book";
  const std::filesystem::path text = work / "novel.txt";
  std::filesystem::create_directories(work);
  // The novel is written first because the build reads it. less later shows this same text file,
  // so both programs work on the same words.
  run(quoted(press) + " generate --plain --words " + std::to_string(words) + " --out " + quoted(text));
  run(quoted(press) + " build --plain " + quoted(text) + " --no-check --out " + quoted(book) + " >/dev/null 2>&1");

  std::vector<Measures> readerRuns;
  std::vector<Measures> baselineRuns;
  std::vector<Measures> lessRuns;
  // The programs take turns within each round, so a slow change in the machine's load falls on all
  // of them instead of on one.
  for (unsigned i = 0; i < runs; ++i) {
    readerRuns.push_back(runReader(Launch{}, reader, book));
    if (!baseline.empty()) baselineRuns.push_back(runReader(Launch{}, baseline, book));
    lessRuns.push_back(runLess(Launch{}, less, text));
  }

  std::printf("A generated novel of %u words in %u x %u, %u runs each, medians; the session is %u page-downs and "
              "%u page-ups.\n",
              words, terminalSize.columns, terminalSize.rows, runs, sessionPages, sessionPages);
  printTable("txr314", "less", readerRuns, lessRuns);
  if (!baseline.empty()) {
    std::printf("\nThe baseline reader (%s):\n", baseline.c_str());
    printTable("txr314", "baseline", readerRuns, baselineRuns);
  }
  std::printf("\n%-12s %18s %18s %18s\n", "against less", "CPU, whole run", "peak memory", "first screen");
  printTargets("txr314", readerRuns, lessRuns);
  if (!baseline.empty()) printTargets("baseline", baselineRuns, lessRuns);
  std::printf("\n");
  printStages("txr314", readerRuns);
  printStages("less", lessRuns);
  if (profile && txr::bench::callgrindAvailable()) {
    // Without --counts the files go into the work folder and are deleted with it at the end; a
    // folder given by the user is kept if it lies elsewhere.
    if (countsFolder.empty()) countsFolder = work;
    std::filesystem::create_directories(countsFolder);
    printProfiles(countsFolder, reader, book, less, text);
  } else if (profile) {
    std::printf("\nvalgrind is missing: no profile by function\n");
  }
  // This comes after the profiles, which start both programs again on the book and the text in
  // this folder.
  std::filesystem::remove_all(work);
  return 0;
}
