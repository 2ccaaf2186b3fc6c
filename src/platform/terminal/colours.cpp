// Nearest-colour searches by weighted RGB distance; the 8-colour choice, which has fewer
// colours to spend and must spend them well, by the distance in CIE L*a*b*.
#include "platform/terminal/colours.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/terminal/screen_frame.h"

namespace txr {
namespace {

constexpr std::array<std::uint8_t, 6> cubeLevels{0, 95, 135, 175, 215, 255};

// The VGA's own 16 colours in ANSI order, which is what terminals show for them by default.
constexpr std::array<Rgb, 16> ansiColours{{
    {0, 0, 0},      {170, 0, 0},    {0, 170, 0},    {170, 85, 0},   {0, 0, 170},    {170, 0, 170},
    {0, 170, 170},  {170, 170, 170}, {85, 85, 85},  {255, 85, 85},  {85, 255, 85},  {255, 255, 85},
    {85, 85, 255},  {255, 85, 255}, {85, 255, 255}, {255, 255, 255},
}};

// xterm's default colours, whose light grey is nearly white: a character must be readable
// on terminals like it as well as on those with the VGA's colours.
constexpr std::array<Rgb, 16> xtermColours{{
    {0, 0, 0},     {205, 0, 0},    {0, 205, 0},    {205, 205, 0},  {0, 0, 238},    {205, 0, 205},
    {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},  {0, 255, 0},    {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},  {0, 255, 255},  {255, 255, 255},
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

struct Lab {
  double lightness = 0;
  double a = 0;
  double b = 0;
};

// sRGB (D65) to CIE L*a*b*.
Lab labOf(Rgb colour) {
  auto linear = [](std::uint8_t component) {
    const double v = component / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const double r = linear(colour.red);
  const double g = linear(colour.green);
  const double b = linear(colour.blue);
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return Lab{116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

double labDistance(Rgb first, Rgb second) {
  const Lab p = labOf(first);
  const Lab q = labOf(second);
  return (p.lightness - q.lightness) * (p.lightness - q.lightness) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

double lightness(Rgb colour) { return labOf(colour).lightness; }

// The lightness a character keeps apart from its background (as much as it had, up to this):
// little enough that black or white stands out from every background, so a readable colour
// is always found.
constexpr double keptContrast = 15;
// How much a background's choice weighs the colours its characters can then have.
constexpr double characterWeight = 4;

// The lightness of the ANSI colours as the VGA and as xterm show them.
const std::array<std::array<double, 16>, 2>& ansiLightness() {
  static const std::array<std::array<double, 16>, 2> table = [] {
    std::array<std::array<double, 16>, 2> values{};
    for (std::size_t i = 0; i < 16; ++i) {
      values[0][i] = lightness(ansiColours[i]);
      values[1][i] = lightness(xtermColours[i]);
    }
    return values;
  }();
  return table;
}

// Whether ANSI colour `number` on background `slot` shows the pair's character.
bool readable(std::size_t number, std::size_t slot, const ColourPair& pair) {
  if (pair.foreground == pair.background) return true;
  if (number == slot) return false;
  const double wanted = std::min(std::abs(lightness(pair.foreground) - lightness(pair.background)), keptContrast);
  return std::all_of(ansiLightness().begin(), ansiLightness().end(),
                     [&](const std::array<double, 16>& shown) { return std::abs(shown[number] - shown[slot]) >= wanted; });
}

// Of the colours `allowed` takes, the nearest to `colour`.
template <typename Allowed>
std::optional<std::size_t> nearestAllowed(Rgb colour, std::size_t count, Allowed allowed) {
  std::optional<std::size_t> best;
  double bestDistance = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!allowed(i)) continue;
    const double d = labDistance(colour, ansiColours[i]);
    if (!best || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

double bestCharacterDistance(const ColourPair& pair, std::size_t slot) {
  const std::size_t number =
      *nearestAllowed(pair.foreground, 16, [&](std::size_t i) { return readable(i, slot, pair); });
  return labDistance(pair.foreground, ansiColours[number]);
}

// A colour of a screen, and the weight its choice has.
struct Weighted {
  Rgb colour;
  unsigned weight = 0;
  const ColourPair* pair = nullptr;  // a pair that shows the colour
};

void addWeight(std::vector<Weighted>& list, Rgb colour, unsigned weight, const ColourPair& pair) {
  const auto found = std::find_if(list.begin(), list.end(), [&](const Weighted& w) { return w.colour == colour; });
  if (found != list.end()) {
    found->weight += weight;
  } else {
    list.push_back(Weighted{colour, weight, &pair});
  }
}

// Gives each colour of `colours` a slot: the one it held before, else the free one of least
// cost; a colour is on the screen once it has a slot, so no other takes it. Without a free
// slot a colour is left to the nearest, shared.
template <std::size_t Slots, typename Cost>
void assignSlots(std::array<std::optional<Rgb>, Slots>& slots, std::vector<Weighted> colours, Cost cost) {
  std::array<bool, Slots> taken{};
  for (std::size_t i = 0; i < Slots; ++i) {
    taken[i] = slots[i] && std::any_of(colours.begin(), colours.end(), [&](const Weighted& w) { return w.colour == *slots[i]; });
  }
  std::stable_sort(colours.begin(), colours.end(), [](const Weighted& a, const Weighted& b) { return a.weight > b.weight; });
  for (const Weighted& entry : colours) {
    if (std::find(slots.begin(), slots.end(), entry.colour) != slots.end()) continue;
    std::optional<std::size_t> best;
    double bestCost = 0;
    for (std::size_t i = 0; i < Slots; ++i) {
      if (taken[i]) continue;
      const std::optional<double> c = cost(entry, i);
      if (c && (!best || *c < bestCost)) {
        best = i;
        bestCost = *c;
      }
    }
    if (!best) continue;
    slots[*best] = entry.colour;
    taken[*best] = true;
  }
}

template <std::size_t Slots>
std::optional<std::size_t> slotHolding(const std::array<std::optional<Rgb>, Slots>& slots, Rgb colour) {
  const auto held = std::find(slots.begin(), slots.end(), colour);
  if (held == slots.end()) return std::nullopt;
  return static_cast<std::size_t>(held - slots.begin());
}

}  // namespace

Rgb ansiColour(std::uint8_t number) { return ansiColours[number & 15]; }

void EightColourPalette::follow(std::span<const ColourPair> pairs) {
  std::vector<Weighted> backgrounds;
  for (const ColourPair& pair : pairs) addWeight(backgrounds, pair.background, pair.cells, pair);
  assignSlots(backgrounds_, backgrounds, [&](const Weighted& entry, std::size_t slot) -> std::optional<double> {
    double cost = labDistance(entry.colour, ansiColours[slot]);
    for (const ColourPair& pair : pairs) {
      if (pair.background != entry.colour || pair.characters == 0) continue;
      cost += characterWeight * pair.characters / entry.weight * bestCharacterDistance(pair, slot);
    }
    return cost;
  });
  for (std::size_t slot = 0; slot < backgrounds_.size(); ++slot) {
    std::vector<Weighted> characters;
    for (const ColourPair& pair : pairs) {
      if (pair.characters > 0 && background(pair.background) == slot) addWeight(characters, pair.foreground, pair.characters, pair);
    }
    assignSlots(foregrounds_[slot], characters, [&](const Weighted& entry, std::size_t number) -> std::optional<double> {
      if (!readable(number, slot, *entry.pair)) return std::nullopt;
      return labDistance(entry.colour, ansiColours[number]);
    });
  }
}

std::uint8_t EightColourPalette::background(Rgb colour) const {
  const std::optional<std::size_t> held = slotHolding(backgrounds_, colour);
  return static_cast<std::uint8_t>(held ? *held : *nearestAllowed(colour, 8, [](std::size_t) { return true; }));
}

std::uint8_t EightColourPalette::foreground(Rgb colour, Rgb background) const {
  const std::size_t slot = this->background(background);
  const std::optional<std::size_t> held = slotHolding(foregrounds_[slot], colour);
  if (held) return static_cast<std::uint8_t>(*held);
  const ColourPair pair{colour, background};
  return static_cast<std::uint8_t>(*nearestAllowed(colour, 16, [&](std::size_t i) { return readable(i, slot, pair); }));
}

void fitToEightColours(Frame& frame, EightColourPalette& palette) {
  std::vector<ColourPair> pairs;
  auto pairOf = [&](const Cell& cell) {
    return std::find_if(pairs.begin(), pairs.end(), [&](const ColourPair& pair) {
      return pair.foreground == cell.foreground && pair.background == cell.background;
    });
  };
  for (const Cell& cell : frame.cells) {
    if (cell.plain) continue;
    auto pair = pairOf(cell);
    if (pair == pairs.end()) pair = pairs.insert(pairs.end(), ColourPair{cell.foreground, cell.background});
    ++pair->cells;
    // A blank shows no character colour.
    if (cell.character != U' ') ++pair->characters;
  }
  palette.follow(pairs);
  std::vector<ColourPair> shown;
  for (const ColourPair& pair : pairs) {
    shown.push_back(ColourPair{ansiColour(palette.foreground(pair.foreground, pair.background)),
                               ansiColour(palette.background(pair.background))});
  }
  for (Cell& cell : frame.cells) {
    if (cell.plain) continue;
    const ColourPair& colours = shown[static_cast<std::size_t>(pairOf(cell) - pairs.begin())];
    cell.foreground = colours.foreground;
    cell.background = colours.background;
  }
}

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
  if (terminfo.colourCount >= 16) return ColourDepth::Ansi16;
  if (terminfo.colourCount >= 8) return ColourDepth::Ansi8;
  return ColourDepth::Monochrome;
}

}  // namespace txr
