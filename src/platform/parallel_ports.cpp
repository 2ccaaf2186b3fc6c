// A port device is opened as it is, without creating anything; what is written is added
// at its end, so a plain file can stand in for a port.
#include "platform/parallel_ports.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/printer.h"

namespace txr {
namespace {

constexpr std::uint8_t printerAbsent = 0x30;

}  // namespace

std::uint8_t parallelPortStatus(const std::string& device) {
  return ::access(device.c_str(), W_OK) == 0 ? printerReady : printerAbsent;
}

int openParallelPort(const std::string& device) {
  const int fd = ::open(device.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  // Writes wait for a busy printer; only the open itself must not.
  if (::fcntl(fd, F_SETFL, O_APPEND) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace txr
