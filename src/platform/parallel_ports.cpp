// LPT1 to LPT4 are the system's /dev/lp0 to /dev/lp3.
#include "platform/parallel_ports.h"

#include <unistd.h>

#include <string>

#include "platform/printer.h"

namespace txr {
namespace {

constexpr std::uint8_t printerAbsent = 0x30;

}  // namespace

std::uint8_t parallelPortStatus(unsigned port) {
  if (port < 1 || port > 4) return printerAbsent;
  const std::string device = "/dev/lp" + std::to_string(port - 1);
  return ::access(device.c_str(), W_OK) == 0 ? printerReady : printerAbsent;
}

}  // namespace txr
