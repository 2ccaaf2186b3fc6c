// The printers a copy can go to: the BIOS printer status of the parallel ports, and the
// printer devices that a copy opens, writes and closes as DOS does LPT1 to LPT4 and PRN.
#pragma once

#include <cstdint>
#include <span>

namespace txr {

inline constexpr std::uint8_t printerReady = 0x90;  // selected, not busy, no error bits
// The device PRN, the system's print spooler, where a parallel port's number would stand.
inline constexpr unsigned printSpooler = 0;

class Printer {
 public:
  virtual ~Printer() = default;
  // Status of parallel port 1..4.
  virtual std::uint8_t status(unsigned port) = 0;
  // Opens parallel port 1..4, or the spooler, for writing; false when it is not there. One
  // device is open at a time.
  virtual bool open(unsigned device) = 0;
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;
  // Ends the output. The spooler takes the job only here: false when it did not, and then
  // the job is kept for another close, or for discard.
  virtual bool close() = 0;
  virtual void discard() = 0;
};

}  // namespace txr
