// The terminal the reader runs on, as a pair of descriptors: whether it is one, its size,
// raw input, and reads and writes that survive interruptions.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace txr {

struct TerminalSize {
  unsigned columns = 0;
  unsigned rows = 0;
  unsigned pixelWidth = 0;  // of the text area, 0 where the terminal does not say
  unsigned pixelHeight = 0;
};

class TerminalDevice {
 public:
  TerminalDevice(int inputFd, int outputFd);
  ~TerminalDevice();
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  bool isTerminal() const;
  TerminalSize size() const;

  // Bytes as typed, without echo and without the keys that send signals; output is left as it
  // is. The mode found before is put back by leaveRawMode and by the destructor.
  void enterRawMode();
  void leaveRawMode();
  bool inRawMode() const { return raw_; }
  const termios& originalMode() const { return original_; }
  const termios& rawMode() const { return rawMode_; }

  void write(std::string_view bytes) const;
  // Appends at most `limit` of the bytes the terminal has sent so far without blocking, and
  // leaves the rest waiting in the terminal; false once it has gone.
  bool readWaiting(std::vector<std::uint8_t>& into, std::size_t limit) const;
  // Whether the terminal holds bytes that have not been read yet.
  bool bytesWaiting() const;

  int inputFd() const { return inputFd_; }
  int outputFd() const { return outputFd_; }

 private:
  int inputFd_;
  int outputFd_;
  bool raw_ = false;
  bool haveOriginal_ = false;
  termios original_{};
  termios rawMode_{};
};

}  // namespace txr
