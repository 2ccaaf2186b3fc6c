// Signal handlers can reach no object, so the plan lives in this file's static storage, the
// one piece of process-wide state of the terminal backend. The handlers use only
// async-signal-safe calls, and the main flow changes the plan with the signals blocked.
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

namespace txr::terminal_signals {
namespace {

constexpr std::array<int, 4> terminatingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 6> fatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr std::size_t maxSequence = 256;

// Holds copies rather than pointers, so a handler never follows one into an object that is
// changing or gone. A zero length or a false flag switches that part off, whatever its buffer
// still contains.
struct StoredPlan {
  int inputFd = -1;
  int outputFd = -1;
  bool haveOriginal = false;
  bool haveRaw = false;
  termios original{};
  termios raw{};
  std::array<char, maxSequence> leave{};
  std::size_t leaveLength = 0;
  std::array<char, maxSequence> enter{};
  std::size_t enterLength = 0;
};

StoredPlan plan;
int pipeRead = -1;
volatile sig_atomic_t pipeWrite = -1;
bool installed = false;
bool atExitRegistered = false;
// Indexed by signal number; filled by installHandler and put back by uninstall.
struct sigaction previousActions[NSIG];

// Carries on after a partial write and retries when interrupted; any other error ends it quietly,
// since a handler has nobody to report to.
void writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t count = ::write(fd, data, length);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    data += count;
    length -= static_cast<std::size_t>(count);
  }
}

// The leave sequence goes out before the mode changes, and TCSADRAIN waits until the terminal has
// taken it.
void restoreTerminal() {
  if (plan.outputFd >= 0 && plan.leaveLength > 0) writeAll(plan.outputFd, plan.leave.data(), plan.leaveLength);
  if (plan.inputFd >= 0 && plan.haveOriginal) ::tcsetattr(plan.inputFd, TCSADRAIN, &plan.original);
}

// The reverse order of restoreTerminal: raw mode first, then the enter sequence. The picture
// itself is redrawn later, when the main flow reads the resumed byte.
void setUpTerminalAgain() {
  if (plan.inputFd >= 0 && plan.haveRaw) ::tcsetattr(plan.inputFd, TCSADRAIN, &plan.raw);
  if (plan.outputFd >= 0 && plan.enterLength > 0) writeAll(plan.outputFd, plan.enter.data(), plan.enterLength);
}

// The byte stays in the pipe until handleSignalPipe reads it, so a signal arriving just before
// poll still wakes it. The pipe does not block: when it is full the byte is dropped, but those
// already there wake the reader.
void notify(char event) {
  const int fd = pipeWrite;
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &event, 1);
  }
}

void onTerminatingSignal(int signalNumber) {
  restoreTerminal();
  // Dying of the signal itself tells the parent what happened, as before the reader ran.
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

void installStopHandler();

void onStop(int) {
  const int savedErrno = errno;
  restoreTerminal();
  ::signal(SIGTSTP, SIG_DFL);
  // SIGTSTP is blocked while its own handler runs, so without unblocking it the raise below would
  // stay pending and the process would not stop here.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);
  // Here the process has been continued.
  installStopHandler();
  setUpTerminalAgain();
  notify(resumed);
  errno = savedErrno;
}

// Also reached after a stop that onStop cannot catch, such as SIGSTOP. Saving errno keeps the
// interrupted code from seeing a value changed by the write.
void onContinue(int) {
  const int savedErrno = errno;
  notify(resumed);
  errno = savedErrno;
}

void onResize(int) {
  const int savedErrno = errno;
  notify(resized);
  errno = savedErrno;
}

void installHandler(int signalNumber, void (*handler)(int), int flags) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signalNumber, &action, &previousActions[signalNumber]);
}

// Passes no place for the old action: on a return from a stop that would be SIG_DFL, overwriting
// what install saved for uninstall.
void installStopHandler() {
  struct sigaction action{};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, &action, nullptr);
}

// Blocks every signal this file handles while the plan changes.
class SignalsBlocked {
 public:
  // Signals arriving meanwhile stay pending until the destructor puts the old mask back, and then
  // find a complete plan.
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_{};
};

// Cuts at the buffer's size, so 300 bytes store 256. No terminator is added; the returned length
// is what the handlers write.
std::size_t copySequence(std::string_view text, std::array<char, maxSequence>& into) {
  const std::size_t length = std::min(text.size(), into.size());
  std::copy_n(text.data(), length, into.data());
  return length;
}

}  // namespace

int install() {
  if (installed) return pipeRead;
  std::array<int, 2> fds{-1, -1};
  if (::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  pipeRead = fds[0];
  pipeWrite = fds[1];
  for (const int signalNumber : terminatingSignals) installHandler(signalNumber, onTerminatingSignal, SA_RESETHAND);
  // SA_RESETHAND makes a second fault inside the handler end the process instead of looping;
  // SA_NODEFER lets the signal through while its handler still runs.
  for (const int signalNumber : fatalSignals) installHandler(signalNumber, onTerminatingSignal, SA_RESETHAND | SA_NODEFER);
  installHandler(SIGTSTP, onStop, SA_RESTART);
  installHandler(SIGCONT, onContinue, SA_RESTART);
  installHandler(SIGWINCH, onResize, SA_RESTART);
  // An atexit registration cannot be withdrawn, so this flag outlives uninstall and a later
  // install does not register twice.
  if (!atExitRegistered) {
    std::atexit(restoreTerminal);
    atExitRegistered = true;
  }
  installed = true;
  return pipeRead;
}

void uninstall() {
  if (!installed) return;
  for (const int signalNumber : terminatingSignals) ::sigaction(signalNumber, &previousActions[signalNumber], nullptr);
  for (const int signalNumber : fatalSignals) ::sigaction(signalNumber, &previousActions[signalNumber], nullptr);
  for (const int signalNumber : {SIGTSTP, SIGCONT, SIGWINCH}) ::sigaction(signalNumber, &previousActions[signalNumber], nullptr);
  const int writeEnd = pipeWrite;
  // Cleared before the close, so that notify cannot write to a descriptor number that is closed or
  // reused.
  pipeWrite = -1;
  ::close(writeEnd);
  ::close(pipeRead);
  pipeRead = -1;
  installed = false;
}

void setRestorePlan(const RestorePlan& newPlan) {
  const SignalsBlocked blocked;
  plan.inputFd = newPlan.inputFd;
  plan.outputFd = newPlan.outputFd;
  plan.haveOriginal = newPlan.originalMode != nullptr;
  if (plan.haveOriginal) plan.original = *newPlan.originalMode;
  plan.haveRaw = newPlan.rawMode != nullptr;
  if (plan.haveRaw) plan.raw = *newPlan.rawMode;
  plan.leaveLength = copySequence(newPlan.leaveScreen, plan.leave);
  plan.enterLength = copySequence(newPlan.enterScreen, plan.enter);
}

void clearRestorePlan() { setRestorePlan(RestorePlan{}); }

}  // namespace txr::terminal_signals
