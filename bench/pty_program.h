// A program on the slave side of a pseudo-terminal (80 x 25 unless asked otherwise), driven as
// a person types into it: keys written and waited for until the program has read them and
// drawn what it draws, its output collected, its CPU time read from the scheduler.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace txr::bench {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration duration);

struct PtySize {
  unsigned short columns = 80;
  unsigned short rows = 25;
};

// What the kernel counted for the program once it has ended.
struct ProgramUsage {
  double userMs = 0;
  double systemMs = 0;
  double peakResidentKb = 0;  // the largest resident set it reached
  double cpuMs() const { return userMs + systemMs; }
};

class PtyProgram {
 public:
  PtyProgram(const std::vector<std::string>& command, const std::filesystem::path& folder,
             const std::vector<std::string>& environment, PtySize size = {});
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  const std::string& output() const { return output_; }
  Clock::time_point started() const { return started_; }

  // Reads what comes within `timeout`; false once the program has closed the terminal.
  bool read(Clock::duration timeout);
  bool waitForText(const std::string& text, std::size_t from, Clock::duration timeout);
  // Types the key and waits until the program has read it and drawn what it draws for it.
  void press(const std::string& key);
  // Types the bytes all at once and waits only until the program has read them: for a program
  // that keeps drawing, as one whose text scrolls by itself, or for a burst of keys.
  void type(const std::string& bytes);
  // When the last bytes were typed, and when the program's output last came.
  Clock::time_point typed() const { return typed_; }
  Clock::time_point lastOutput() const { return lastOutput_; }
  // Reads until the output has paused.
  void settle();
  // Reads what the program writes for `duration`, however often it writes.
  void readFor(Clock::duration duration);
  // The CPU time the program uses while it is read for `duration`.
  double cpuMillisecondsOver(Clock::duration duration);
  int unread() const;
  // The CPU time the program has used so far (the scheduler's count).
  std::optional<double> cpuMilliseconds() const;
  // Reads until the program has closed the terminal and returns what it used; a program
  // that did not end well ends the benchmark.
  ProgramUsage finish();

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  Clock::time_point started_;
  Clock::time_point typed_;
  Clock::time_point lastOutput_;
  std::string output_;
};

// The CPU time process `pid` has used so far, from the scheduler's count.
std::optional<double> cpuMillisecondsOf(pid_t pid);

}  // namespace txr::bench
