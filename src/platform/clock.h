// Time as the reader knows it: BIOS clock ticks (18.2065 per second), the vertical retrace
// (70 per second) and blocking waits that never spin.
#pragma once

#include <cstdint>

namespace txr {

inline constexpr double ticksPerSecond = 1193182.0 / 65536.0;
inline constexpr double retracesPerSecond = 70.0;

class Clock {
 public:
  virtual ~Clock() = default;
  // Ticks since midnight; it wraps like the BIOS count, low word first.
  virtual std::uint32_t readTicks() = 0;
  // Blocks until the tick count differs from the one given (the idle step of a delay).
  virtual void waitForNextTick(std::uint32_t currentTick) = 0;
  // Blocks until `count` ticks after the one given have begun; a backend whose every wake
  // costs time waits for them at once.
  virtual void waitForTicks(std::uint32_t currentTick, std::uint32_t count) {
    std::uint32_t now = currentTick;
    while (now - currentTick < count) {
      waitForNextTick(now);
      now = readTicks();
    }
  }
  // Blocks until a key or mouse event is waiting, or, with a deadline, until that tick.
  virtual void waitForInput(bool withDeadline, std::uint32_t deadlineTick) = 0;
  // Blocks until the start of the next vertical retrace.
  virtual void waitForRetrace() = 0;
};

}  // namespace txr
