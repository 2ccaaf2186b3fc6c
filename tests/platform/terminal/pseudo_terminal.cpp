// The master side is read on a thread of its own, so a large frame never blocks the writer.
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace txr::test {

// The slave can be opened only after grantpt and unlockpt. The size is set before anyone can ask
// for it, and the reader starts last because it uses master_.
PseudoTerminal::PseudoTerminal(unsigned rows, unsigned columns) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pseudo-terminal");
  slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("cannot open the pseudo-terminal's slave");
  resize(rows, columns);
  reader_ = std::thread([this] { drain(); });
}

// The reader is joined before the descriptors close, so drain never polls a closed one.
PseudoTerminal::~PseudoTerminal() {
  pauseCollecting();
  ::close(slave_);
  ::close(master_);
}

void PseudoTerminal::resize(unsigned rows, unsigned columns) {
  // The pixel sizes stay zero, so a backend learns only rows and columns from this terminal.
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PseudoTerminal::pauseCollecting() {
  // Makes a second call harmless, such as the destructor's after a test has paused.
  if (!reader_.joinable()) return;
  stopping_ = true;
  reader_.join();
}

void PseudoTerminal::resumeCollecting() {
  if (reader_.joinable()) return;
  // Must be cleared before the thread starts, or drain would return at once.
  stopping_ = false;
  reader_ = std::thread([this] { drain(); });
}

void PseudoTerminal::type(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes; the loop sends the rest.
    const ssize_t count = ::write(master_, bytes.data(), bytes.size());
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void PseudoTerminal::drain() {
  char buffer[4096];
  while (!stopping_) {
    pollfd readable{master_, POLLIN, 0};
    // The 10 ms limit lets a silent terminal's loop still notice stopping_.
    if (::poll(&readable, 1, 10) <= 0 || (readable.revents & POLLIN) == 0) continue;
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0) continue;
    // Locked only for the append, so output() never waits on a poll or read.
    const std::lock_guard lock(mutex_);
    output_.append(buffer, static_cast<std::size_t>(count));
  }
}

std::string PseudoTerminal::output(std::string_view expected) {
  using namespace std::chrono_literals;
  const auto giveUp = std::chrono::steady_clock::now() + 2s;
  std::size_t lastSize = 0;
  auto quietSince = std::chrono::steady_clock::now();
  while (true) {
    {
      const std::lock_guard lock(mutex_);
      const auto now = std::chrono::steady_clock::now();
      if (output_.size() != lastSize) {
        lastSize = output_.size();
        quietSince = now;
      }
      // Without an expected text, everything has come once the terminal has been quiet a while.
      const bool done = expected.empty() ? now - quietSince > 30ms : output_.find(expected) != std::string::npos;
      // After two seconds this returns whatever has come, with or without the expected text, so
      // the caller must check it.
      if (done || now > giveUp) return output_;
    }
    std::this_thread::sleep_for(2ms);
  }
}

// Call it before the action under test, or output() may match text from an earlier one.
void PseudoTerminal::clearOutput() {
  const std::lock_guard lock(mutex_);
  output_.clear();
}

}  // namespace txr::test
