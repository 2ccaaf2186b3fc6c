// POSIX terminal calls; no descriptor is switched to non-blocking, since the shell shares it.
#include "platform/terminal/terminal_device.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace txr {

// Wraps the terminal's input and output descriptors: raw mode, window size, complete writes and
// reads that do not wait. The settings found on entering raw mode are kept in the object and put
// back by leaveRawMode, which the destructor also calls. The descriptors themselves are not closed
// here.
TerminalDevice::TerminalDevice(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {}

TerminalDevice::~TerminalDevice() { leaveRawMode(); }

bool TerminalDevice::isTerminal() const { return ::isatty(inputFd_) == 1 && ::isatty(outputFd_) == 1; }

TerminalSize TerminalDevice::size() const {
  winsize window{};
  if (::ioctl(outputFd_, TIOCGWINSZ, &window) != 0) return {};
  return TerminalSize{window.ws_col, window.ws_row, window.ws_xpixel, window.ws_ypixel};
}

void TerminalDevice::enterRawMode() {
  if (raw_) return;
  if (::tcgetattr(inputFd_, &original_) != 0) return;
  haveOriginal_ = true;
  rawMode_ = original_;
  rawMode_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  // With ISIG off, Ctrl-C arrives as byte 03h instead of raising a signal. The output flags are
  // left as they were.
  rawMode_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  rawMode_.c_cflag = (rawMode_.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  rawMode_.c_cc[VMIN] = 1;
  rawMode_.c_cc[VTIME] = 0;
  // TCSADRAIN lets pending output finish first and keeps input already typed. Only success sets
  // `raw_`, so a failed change is never undone.
  if (::tcsetattr(inputFd_, TCSADRAIN, &rawMode_) == 0) raw_ = true;
}

void TerminalDevice::leaveRawMode() {
  if (!raw_) return;
  if (haveOriginal_) ::tcsetattr(inputFd_, TCSADRAIN, &original_);
  raw_ = false;
}

void TerminalDevice::write(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t count = ::write(outputFd_, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      // A terminal that has gone takes nothing more; its hang-up ends the program.
      if (errno != EAGAIN) return;
      // Waits at most 100 ms for room; the result is not needed, as the write is simply tried
      // again.
      pollfd writable{outputFd_, POLLOUT, 0};
      ::poll(&writable, 1, 100);
      continue;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

// Takes what is there, up to `limit` bytes, and returns false once the input has ended or failed.
// Polling before each read keeps it from blocking, as VMIN is 1.
bool TerminalDevice::readWaiting(std::vector<std::uint8_t>& into, std::size_t limit) const {
  std::array<std::uint8_t, 4096> buffer{};
  while (limit > 0) {
    pollfd readable{inputFd_, POLLIN, 0};
    const int ready = ::poll(&readable, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return true;
    // Bytes still waiting after a hang-up are read first; the hang-up counts only when none are
    // left.
    if ((readable.revents & POLLIN) == 0) return (readable.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
    const ssize_t count = ::read(inputFd_, buffer.data(), std::min(buffer.size(), limit));
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0) return false;
    into.insert(into.end(), buffer.begin(), buffer.begin() + count);
    limit -= static_cast<std::size_t>(count);
  }
  return true;
}

bool TerminalDevice::bytesWaiting() const {
  int count = 0;
  return ::ioctl(inputFd_, FIONREAD, &count) == 0 && count > 0;
}

}  // namespace txr
