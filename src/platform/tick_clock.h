// BIOS time on the monotonic clock: ticks at 18.2065 per second counted on from the time of
// day at start, and the 70 Hz vertical retrace as a steady schedule from the start.
#pragma once

#include <chrono>
#include <cstdint>

namespace txr {

class TickClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  TickClock();
  TickClock(TimePoint start, std::uint32_t ticksAtStart) : start_(start), ticksAtStart_(ticksAtStart) {}

  std::uint32_t ticksAt(TimePoint time) const;
  // The moment the count reaches `tick` (the next time it does, for a tick in the past).
  TimePoint timeOfTick(std::uint32_t tick) const;
  // The first retrace after `time`.
  TimePoint retraceAfter(TimePoint time) const;
  // Retraces since the start (0 before the first), and the moment of retrace n.
  std::uint64_t retracesAt(TimePoint time) const;
  TimePoint timeOfRetrace(std::uint64_t retrace) const;

 private:
  TimePoint start_;
  std::uint32_t ticksAtStart_ = 0;
};

}  // namespace txr
