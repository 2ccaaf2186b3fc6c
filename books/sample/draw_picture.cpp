// Draws the sample book's title picture, the lighthouse on Kell Point at night, as a PGM of
// 16 greys: a sky that lightens toward the horizon, stars, the beam of the lamp, the tower on
// its rock and the sea in bands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int width = 320;
constexpr int height = 200;
constexpr int horizon = 132;

int sky(int y) { return 1 + y * 4 / horizon; }

int sea(int x, int y) {
  const int band = (y - horizon) / 6;
  const int ripple = ((x / 9 + band * 3) % 7 == 0) ? 1 : 0;
  return std::min(6, 2 + band / 3 + ripple);
}

bool inRock(int x, int y) {
  // A headland rising from the left edge to the tower's foot.
  const double top = 150 - 22 * std::exp(-std::pow((x - 118) / 70.0, 2));
  return x < 200 && y >= top;
}

bool inTower(int x, int y) {
  if (y < 70 || y > 130) return false;
  const double halfWidth = 6 + (y - 70) * 5.0 / 60.0;
  return std::abs(x - 118) <= halfWidth;
}

// The beam: a wedge from the lamp toward the right, brightest near its axis.
int beam(int x, int y) {
  const double dx = x - 118;
  const double dy = y - 62;
  if (dx < 8) return 0;
  const double slope = dy / dx;
  const double spread = 0.16;
  if (std::abs(slope + 0.05) > spread) return 0;
  return std::abs(slope + 0.05) < spread / 2 ? 5 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_picture OUTPUT.pgm\n");
    return 2;
  }
  std::vector<unsigned char> grey(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int g = y < horizon ? sky(y) : sea(x, y);
      if (y < horizon && ((x * 37 + y * 91) % 997 == 0)) g = 12;  // stars
      if (y < horizon) g = std::min(15, g + beam(x, y));
      if (y >= horizon && x > 150 && std::abs((y - horizon) - (x - 150) / 12) < 2 && (x / 4) % 2 == 0) g = 8;
      if (inRock(x, y)) g = 1;
      if (inTower(x, y)) g = ((y - 70) / 10) % 2 == 0 ? 13 : 9;
      if (y >= 52 && y < 70 && std::abs(x - 118) <= 7) g = (y < 56) ? 4 : 15;  // cap and lamp
      if (y >= 66 && y < 70 && std::abs(x - 118) <= 9) g = 4;                   // gallery
      grey[static_cast<std::size_t>(y) * width + x] = static_cast<unsigned char>(g);
    }
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "P5\n%d %d\n15\n", width, height);
  const bool written = std::fwrite(grey.data(), 1, grey.size(), out) == grey.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
