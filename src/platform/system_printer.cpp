// One device is open at a time; opening another first ends the one before.
#include "platform/system_printer.h"

#include <unistd.h>

#include <cerrno>

#include "platform/parallel_ports.h"

namespace txr {
namespace {

constexpr std::uint8_t noPort = 0x30;

}  // namespace

// The spooler reads its client from devices_, which is declared first and so is ready, because the
// parameter has been moved from.
SystemPrinter::SystemPrinter(PrinterDevices devices)
    : devices_(std::move(devices)), spooler_(devices_.spoolerClient) {}

SystemPrinter::~SystemPrinter() { discard(); }

std::uint8_t SystemPrinter::status(unsigned port) {
  // Ports count from 1, so 1 reads ports[0], while 0 and 5 give noPort.
  if (port < 1 || port > devices_.ports.size()) return noPort;
  return parallelPortStatus(devices_.ports[port - 1]);
}

bool SystemPrinter::open(unsigned device) {
  // Even an open that then fails has ended the previous device, and write() returns false after
  // it.
  discard();
  if (device == printSpooler) {
    if (!spooler_.open()) return false;
    open_ = Open::Spooler;
    return true;
  }
  if (device > devices_.ports.size()) return false;
  portFd_ = openParallelPort(devices_.ports[device - 1]);
  if (portFd_ < 0) return false;
  open_ = Open::Port;
  return true;
}

bool SystemPrinter::write(std::span<const std::uint8_t> bytes) {
  if (open_ == Open::Spooler) {
    spooler_.write(bytes);
    return true;
  }
  if (open_ != Open::Port) return false;
  std::size_t written = 0;
  while (written < bytes.size()) {
    // A port may take only part: if 60 of 100 bytes go, the next call offers the 40 from offset
    // 60.
    const ssize_t count = ::write(portFd_, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += static_cast<std::size_t>(count);
  }
  return true;
}

bool SystemPrinter::close() {
  if (open_ == Open::Spooler) {
    // On failure open_ stays Spooler until a later close() succeeds or discard() runs.
    if (!spooler_.close()) return false;
  } else if (open_ == Open::Port) {
    ::close(portFd_);
    portFd_ = -1;
  }
  open_ = Open::Nothing;
  return true;
}

void SystemPrinter::discard() {
  spooler_.discard();
  if (open_ == Open::Port) ::close(portFd_);
  portFd_ = -1;
  open_ = Open::Nothing;
}

}  // namespace txr
