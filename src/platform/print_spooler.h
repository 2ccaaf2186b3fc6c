// PRN: the system's print spooler, reached through its client program, run directly with an
// argument list (never through a shell). The lines of a copy are collected as one job and
// handed to the client on its standard input, in UTF-8, when the device is closed.
#pragma once

#include <span>
#include <string>

namespace txr {

class PrintSpooler {
 public:
  // The client is looked up on PATH unless its name holds a slash.
  explicit PrintSpooler(std::string client) : client_(std::move(client)) {}

  // False when the client cannot be found.
  bool open();
  // Adds code page 437 text to the job; CR LF line ends become the system's LF.
  void write(std::span<const std::uint8_t> bytes);
  // Runs the client on the job and waits for it; false when it could not run or failed, and
  // then the job is kept.
  bool close();
  void discard() { job_.clear(); }

 private:
  std::string client_;
  std::string job_;
};

}  // namespace txr
