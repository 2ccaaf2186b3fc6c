// The driver keeps its own descriptor of the program's side to see when the program has read
// its input.
#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace txr::bench {
namespace {

using namespace std::chrono_literals;

// A screen is drawn once its output has paused this long.
constexpr auto settleTime = 30ms;
// A key that draws nothing (less at the end of the text) is waited for this long at most.
constexpr auto quietKeyLimit = 300ms;

}  // namespace

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The first number in schedstat is the time spent on the CPU in nanoseconds, so 2500000 gives 2.5.
// The result is empty when the file can't be read, as once the process is gone.
std::optional<double> cpuMillisecondsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = 0;
  if (!(in >> nanoseconds)) return std::nullopt;
  return nanoseconds / 1e6;
}

// Forks the program onto a new pseudo-terminal whose size is set before it starts. The command's
// first word must be a path, since execv does not search PATH, and a relative one is resolved
// after the change to the folder.
PtyProgram::PtyProgram(const std::vector<std::string>& command, const std::filesystem::path& folder,
                       const std::vector<std::string>& environment, PtySize ptySize) {
  winsize size{};
  size.ws_row = ptySize.rows;
  size.ws_col = ptySize.columns;
  started_ = Clock::now();
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    std::perror("forkpty");
    std::exit(2);
  }
  // Only the parent opens this descriptor; O_NOCTTY keeps the terminal from becoming the driver's
  // own controlling terminal.
  if (pid_ > 0) slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
  if (pid_ == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::clearenv();
    // putenv keeps the pointer instead of copying, so the strings must live until execv.
    for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> arguments;
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    ::execv(arguments[0], arguments.data());
    ::_exit(127);
  }
}

PtyProgram::~PtyProgram() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

// False means the terminal is closed or failed; a timeout returns true with the output unchanged,
// so callers compare sizes to tell whether anything came.
bool PtyProgram::read(Clock::duration timeout) {
  pollfd fd{master_, POLLIN, 0};
  // Rounded up, so that a remaining 0.4 ms waits 1 ms instead of polling in a busy loop.
  const int waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(timeout).count());
  if (::poll(&fd, 1, waitMs) <= 0) return true;
  char buffer[65536];
  const ssize_t count = ::read(master_, buffer, sizeof buffer);
  if (count <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(count));
  lastOutput_ = Clock::now();
  return true;
}

bool PtyProgram::waitForText(const std::string& text, std::size_t from, Clock::duration timeout) {
  const auto giveUp = Clock::now() + timeout;
  while (output_.find(text, from) == std::string::npos) {
    if (Clock::now() >= giveUp || !read(giveUp - Clock::now())) return false;
  }
  return true;
}

void PtyProgram::type(const std::string& bytes) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t count = ::write(master_, rest.data(), rest.size());
    if (count <= 0) std::exit(2);
    rest.remove_prefix(static_cast<std::size_t>(count));
  }
  // Stamped before the wait below, which reads output meanwhile so that a program blocked on a
  // full terminal can get to its input.
  typed_ = Clock::now();
  while (unread() > 0) read(1ms);
}

void PtyProgram::press(const std::string& key) {
  // Taken before typing, because type may already collect the answer to the key.
  const std::size_t before = output_.size();
  type(key);
  const auto giveUp = Clock::now() + quietKeyLimit;
  while (output_.size() == before && Clock::now() < giveUp) read(giveUp - Clock::now());
  settle();
}

// Each read that brings output starts a new settleTime wait; the first one that brings none ends
// the loop.
void PtyProgram::settle() {
  std::size_t seen = 0;
  do {
    seen = output_.size();
    if (!read(settleTime)) return;
  } while (output_.size() != seen);
}

void PtyProgram::readFor(Clock::duration duration) {
  const auto end = Clock::now() + duration;
  while (Clock::now() < end) {
    if (!read(end - Clock::now())) return;
  }
}

double PtyProgram::cpuMillisecondsOver(Clock::duration duration) {
  const double before = cpuMilliseconds().value_or(0);
  readFor(duration);
  return cpuMilliseconds().value_or(0) - before;
}

// Counts input bytes still queued on the program's side, or 0 once that descriptor is closed, so
// type then doesn't wait.
int PtyProgram::unread() const {
  int count = 0;
  return slave_ >= 0 && ::ioctl(slave_, FIONREAD, &count) == 0 ? count : 0;
}

std::optional<double> PtyProgram::cpuMilliseconds() const { return cpuMillisecondsOf(pid_); }

ProgramUsage PtyProgram::finish() {
  // The driver's own descriptor of the program's side would keep the terminal open.
  ::close(slave_);
  // Keeps the destructor from closing the descriptor again.
  slave_ = -1;
  const auto giveUp = Clock::now() + 30s;
  bool open = true;
  while (open && Clock::now() < giveUp) open = read(1s);
  // A program still running after 30 seconds is killed so that wait4 can't block; its status then
  // fails the check below.
  if (open) ::kill(pid_, SIGKILL);
  int status = 0;
  rusage usage{};
  ::wait4(pid_, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "a program ended with status " << status << "\n";
    std::exit(2);
  }
  auto ms = [](const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3; };
  return ProgramUsage{ms(usage.ru_utime), ms(usage.ru_stime), static_cast<double>(usage.ru_maxrss)};
}

}  // namespace txr::bench
