// The BIOS printer status service.
#pragma once

#include <cstdint>

namespace txr {

inline constexpr std::uint8_t printerReady = 0x90;  // selected, not busy, no error bits

class Printer {
 public:
  virtual ~Printer() = default;
  // Status of parallel port 1..4.
  virtual std::uint8_t status(unsigned port) = 0;
};

}  // namespace txr
