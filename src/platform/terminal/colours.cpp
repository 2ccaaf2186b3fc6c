// Nearest-colour searches by weighted RGB distance.
#include "platform/terminal/colours.h"

namespace txr {
namespace {

constexpr std::array<std::uint8_t, 6> cubeLevels{0, 95, 135, 175, 215, 255};

// The VGA's own 16 colours in ANSI order, which is what terminals show for them by default.
constexpr std::array<Rgb, 16> ansiColours{{
    {0, 0, 0},      {170, 0, 0},    {0, 170, 0},    {170, 85, 0},   {0, 0, 170},    {170, 0, 170},
    {0, 170, 170},  {170, 170, 170}, {85, 85, 85},  {255, 85, 85},  {85, 255, 85},  {255, 255, 85},
    {85, 85, 255},  {255, 85, 255}, {85, 255, 255}, {255, 255, 255},
}};

unsigned distance(Rgb a, Rgb b) {
  auto square = [](int d) { return static_cast<unsigned>(d * d); };
  // Weights close to the eye's sensitivity keep greys grey and blues from looking black.
  return 2 * square(a.red - b.red) + 4 * square(a.green - b.green) + 3 * square(a.blue - b.blue);
}

std::size_t nearestCubeLevel(std::uint8_t component) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < cubeLevels.size(); ++i) {
    const int current = cubeLevels[best] - component;
    const int candidate = cubeLevels[i] - component;
    if (candidate * candidate < current * current) best = i;
  }
  return best;
}

}  // namespace

unsigned luminance(Rgb colour) { return (299U * colour.red + 587U * colour.green + 114U * colour.blue) / 1000U; }

std::uint8_t nearestXterm256(Rgb colour) {
  const std::size_t r = nearestCubeLevel(colour.red);
  const std::size_t g = nearestCubeLevel(colour.green);
  const std::size_t b = nearestCubeLevel(colour.blue);
  const Rgb cube{cubeLevels[r], cubeLevels[g], cubeLevels[b]};
  const auto cubeIndex = static_cast<std::uint8_t>(16 + 36 * r + 6 * g + b);
  const unsigned average = (colour.red + colour.green + colour.blue) / 3U;
  const unsigned step = average < 8 ? 0 : average > 238 ? 23 : (average - 8 + 5) / 10;
  const auto greyLevel = static_cast<std::uint8_t>(8 + 10 * step);
  const Rgb grey{greyLevel, greyLevel, greyLevel};
  return distance(colour, grey) < distance(colour, cube) ? static_cast<std::uint8_t>(232 + step) : cubeIndex;
}

std::uint8_t nearestAnsi16(Rgb colour) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < ansiColours.size(); ++i) {
    if (distance(colour, ansiColours[i]) < distance(colour, ansiColours[best])) best = i;
  }
  return static_cast<std::uint8_t>(best);
}

ColourDepth chooseColourDepth(std::string_view colorTermVariable, const TerminfoColours& terminfo) {
  if (colorTermVariable == "truecolor" || colorTermVariable == "24bit") return ColourDepth::TrueColour;
  if (terminfo.rgbFlag || terminfo.tcFlag) return ColourDepth::TrueColour;
  if (terminfo.colourCount >= 256) return ColourDepth::Xterm256;
  if (terminfo.colourCount >= 8) return ColourDepth::Ansi16;
  return ColourDepth::Monochrome;
}

}  // namespace txr
