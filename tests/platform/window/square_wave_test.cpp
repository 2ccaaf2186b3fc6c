/*
 * Drives a square wave generator with 16-bit divisors and judges the signed samples it writes.
 * Each test gives the wave a sample rate, starts it and fills buffers, since the phase lives in
 * the object between fills. Pitch is read from rising edges, level from the extremes, continuity
 * from comparing long and short fills.
 */
#include "platform/window/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace txr {
namespace {

// Only a negative sample directly followed by a positive one counts, so a cycle cut off by either
// end of the buffer can go missing; the pitch test therefore allows a difference of one.
unsigned risingEdges(const std::vector<std::int16_t>& samples) {
  unsigned edges = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) edges += samples[i - 1] < 0 && samples[i] > 0;
  return edges;
}

TEST(SquareWave, SoundsAtThePitFrequencyOverTheDivisor) {
  struct Case {
    std::uint16_t divisor;
    unsigned cyclesPerSecond;
  };
  // The beep's 0x1050 gives 285.7 Hz; 0 counts as 65,536, 18.2 Hz.
  for (const Case c : {Case{0x1050, 285}, Case{1193, 1000}, Case{0, 18}}) {
    SquareWave wave(48000);
    wave.start(c.divisor);
    // One second of samples at 48,000 Hz makes the edge count the frequency itself.
    std::vector<std::int16_t> second(48000);
    wave.fill(second);
    EXPECT_NEAR(risingEdges(second), c.cyclesPerSecond, 1) << "divisor " << c.divisor;
    EXPECT_EQ(*std::max_element(second.begin(), second.end()), squareWaveAmplitude);
    EXPECT_EQ(*std::min_element(second.begin(), second.end()), -squareWaveAmplitude);
  }
}

TEST(SquareWave, KeepsItsPhaseFromOneBufferToTheNext) {
  SquareWave whole(44100);
  SquareWave pieces(44100);
  whole.start(0x1050);
  pieces.start(0x1050);
  std::vector<std::int16_t> once(4410);
  whole.fill(once);
  std::vector<std::int16_t> inPieces(4410);
  // A cycle lasts about 154 samples here, so pieces of seven split half-waves at many points.
  for (std::size_t at = 0; at < inPieces.size(); at += 7) {
    pieces.fill(std::span(inPieces).subspan(at, std::min<std::size_t>(7, inPieces.size() - at)));
  }
  EXPECT_EQ(inPieces, once);
}

TEST(SquareWave, IsSilentUntilStartedAndAfterStopping) {
  SquareWave wave(48000);
  // The ones show that a silent fill really writes zeros.
  std::vector<std::int16_t> samples(256, 1);
  wave.fill(samples);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), 256);
  wave.start(0x1050);
  wave.fill(samples);
  EXPECT_TRUE(wave.sounding());
  EXPECT_NE(std::count(samples.begin(), samples.end(), 0), 256);
  wave.stop();
  wave.fill(samples);
  EXPECT_FALSE(wave.sounding());
  EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), 256);
}

}  // namespace
}  // namespace txr
