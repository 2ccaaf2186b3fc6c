// The PC speaker's sound: a square wave at 1,193,182 Hz over the PIT divisor, sampled for
// the sound card with its phase kept from one buffer to the next.
#pragma once

#include <cstdint>
#include <span>

namespace txr {

class SquareWave {
 public:
  explicit SquareWave(int sampleRate) : sampleRate_(sampleRate) {}

  void start(std::uint16_t divisor);
  void stop() { cyclesPerSample_ = 0; }
  bool sounding() const { return cyclesPerSample_ > 0; }
  // Writes the next samples: the wave while a tone sounds, silence otherwise.
  void fill(std::span<std::int16_t> samples);

 private:
  int sampleRate_;
  double cyclesPerSample_ = 0;
  double phase_ = 0;  // where in its cycle the wave stands, 0 to 1
};

inline constexpr std::int16_t squareWaveAmplitude = 6000;

}  // namespace txr
