// A divisor of 0 counts as 65,536, as the PIT's counter wraps.
#include "platform/window/square_wave.h"

#include "platform/speaker.h"

namespace txr {

// Turns a PIT divisor into a phase step per sample, then fills buffers by advancing the phase,
// which carries on from tone to tone.
void SquareWave::start(std::uint16_t divisor) {
  const double counts = divisor == 0 ? 65536.0 : divisor;
  cyclesPerSample_ = pitFrequencyHz / counts / sampleRate_;
}

void SquareWave::fill(std::span<std::int16_t> samples) {
  for (std::int16_t& sample : samples) {
    if (cyclesPerSample_ <= 0) {
      sample = 0;
      continue;
    }
    sample = phase_ < 0.5 ? squareWaveAmplitude : static_cast<std::int16_t>(-squareWaveAmplitude);
    phase_ += cyclesPerSample_;
    // Divisor 1 at 48,000 Hz steps about 24.86 cycles, so subtracting 1 would not do.
    if (phase_ >= 1) phase_ -= static_cast<int>(phase_);
  }
}

}  // namespace txr
