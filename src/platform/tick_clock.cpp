// Ticks since midnight come from the local time of day once, at start; from then on only the
// monotonic clock counts, so a change of the wall clock never makes time jump.
#include "platform/tick_clock.h"

#include <ctime>

#include "platform/clock.h"

namespace txr {
namespace {

using Seconds = std::chrono::duration<double>;

std::uint32_t ticksSinceMidnight() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(now.tv_nsec) / 1e9;
  return static_cast<std::uint32_t>(seconds * ticksPerSecond);
}

}  // namespace

TickClock::TickClock() : start_(std::chrono::steady_clock::now()), ticksAtStart_(ticksSinceMidnight()) {}

std::uint32_t TickClock::ticksAt(TimePoint time) const {
  const double elapsed = std::chrono::duration_cast<Seconds>(time - start_).count();
  if (elapsed <= 0) return ticksAtStart_;
  return ticksAtStart_ + static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed * ticksPerSecond));
}

TickClock::TimePoint TickClock::timeOfTick(std::uint32_t tick) const {
  const std::uint32_t elapsedTicks = tick - ticksAtStart_;
  const auto offset = std::chrono::ceil<std::chrono::nanoseconds>(Seconds(elapsedTicks / ticksPerSecond));
  return start_ + offset;
}

TickClock::TimePoint TickClock::retraceAfter(TimePoint time) const { return timeOfRetrace(retracesAt(time) + 1); }

std::uint64_t TickClock::retracesAt(TimePoint time) const {
  const double elapsed = std::chrono::duration_cast<Seconds>(time - start_).count();
  return elapsed <= 0 ? 0 : static_cast<std::uint64_t>(elapsed * retracesPerSecond);
}

TickClock::TimePoint TickClock::timeOfRetrace(std::uint64_t retrace) const {
  return start_ + std::chrono::ceil<std::chrono::nanoseconds>(Seconds(static_cast<double>(retrace) / retracesPerSecond));
}

}  // namespace txr
