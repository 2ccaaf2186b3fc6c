// txr314 against less, side by side in one run: each in a pseudo-terminal of 80 x 25 on the
// sample book (less on its plain text), the same reading session of 40 page-downs and 40
// page-ups, and for each measure the median over the runs and the ratio txr314 / less.
// Run build/bench/compare_with_less [--runs N].
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr unsigned sessionPages = 40;
const std::string pageDown = "\x1b[6~";
const std::string pageUp = "\x1b[5~";
// A screen is drawn once its output has paused this long.
constexpr auto settleTime = 30ms;
// A key that draws nothing (less at the end of the text) is waited for this long at most.
constexpr auto quietKeyLimit = 300ms;
const std::string lessPrompt = "BENCHPROMPT";

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// A program on the slave side of a pseudo-terminal; everything it writes is collected.
class PtyProgram {
 public:
  PtyProgram(const std::vector<std::string>& command, const std::filesystem::path& folder,
             const std::vector<std::string>& environment) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    started_ = Clock::now();
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
      std::perror("forkpty");
      std::exit(2);
    }
    // The driver's own view of the program's side, to see when it has read its input.
    if (pid_ > 0) slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (pid_ == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::clearenv();
      for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
      std::vector<char*> arguments;
      for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
      arguments.push_back(nullptr);
      ::execv(arguments[0], arguments.data());
      ::_exit(127);
    }
  }

  ~PtyProgram() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  const std::string& output() const { return output_; }
  Clock::time_point started() const { return started_; }

  // Reads what comes within `timeout`; false once the program has closed the terminal.
  bool read(Clock::duration timeout) {
    pollfd fd{master_, POLLIN, 0};
    const int waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(timeout).count());
    if (::poll(&fd, 1, waitMs) <= 0) return true;
    char buffer[65536];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  bool waitForText(const std::string& text, std::size_t from, Clock::duration timeout) {
    const auto giveUp = Clock::now() + timeout;
    while (output_.find(text, from) == std::string::npos) {
      if (Clock::now() >= giveUp || !read(giveUp - Clock::now())) return false;
    }
    return true;
  }

  // Types the key and waits until the program has read it and drawn what it draws for it.
  void press(const std::string& key) {
    const std::size_t before = output_.size();
    if (::write(master_, key.data(), key.size()) != static_cast<ssize_t>(key.size())) std::exit(2);
    while (unread() > 0) read(1ms);
    const auto giveUp = Clock::now() + quietKeyLimit;
    while (output_.size() == before && Clock::now() < giveUp) read(giveUp - Clock::now());
    settle();
  }

  void settle() {
    std::size_t seen = 0;
    do {
      seen = output_.size();
      if (!read(settleTime)) return;
    } while (output_.size() != seen);
  }

  int unread() const {
    int count = 0;
    return slave_ >= 0 && ::ioctl(slave_, FIONREAD, &count) == 0 ? count : 0;
  }

  // The CPU time the program has used so far (the scheduler's count, in nanoseconds).
  std::optional<double> cpuMilliseconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
    double nanoseconds = 0;
    if (!(in >> nanoseconds)) return std::nullopt;
    return nanoseconds / 1e6;
  }

  // Reads until the program has closed the terminal and returns its user and system time.
  double finish() {
    // The driver's own descriptor of the program's side would keep the terminal open.
    ::close(slave_);
    slave_ = -1;
    const auto giveUp = Clock::now() + 30s;
    bool open = true;
    while (open && Clock::now() < giveUp) open = read(1s);
    if (open) ::kill(pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(pid_, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::cerr << "a program ended with status " << status << "\n";
      std::exit(2);
    }
    auto ms = [](const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  Clock::time_point started_;
  std::string output_;
};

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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void printRow(const char* measure, const std::vector<Measures>& reader, const std::vector<Measures>& less,
              double Measures::*field) {
  std::vector<double> readerValues;
  std::vector<double> lessValues;
  for (const Measures& m : reader) readerValues.push_back(m.*field);
  for (const Measures& m : less) lessValues.push_back(m.*field);
  const double r = median(readerValues);
  const double l = median(lessValues);
  std::printf("%-32s %12.1f %12.1f %10.2f\n", measure, r, l, l > 0 ? r / l : 0.0);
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
