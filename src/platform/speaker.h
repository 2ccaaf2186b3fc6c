// The PC speaker driven by PIT channel 2.
#pragma once

#include <cstdint>

namespace txr {

inline constexpr double pitFrequencyHz = 1193182.0;

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Connects the speaker to a square wave of pitFrequencyHz / divisor.
  virtual void startTone(std::uint16_t divisor) = 0;
  virtual void stopTone() = 0;
};

}  // namespace txr
