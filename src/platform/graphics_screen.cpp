// The DAC's components are 6-bit; a grey is their perceived brightness spread over 0..255.
#include "platform/graphics_screen.h"

#include <array>

namespace txr {
namespace {

std::uint8_t greyOfDac(DacColour colour) {
  // The weights add up to 1000, so full white gives 63,000, the divisor used below.
  const unsigned weighted = 299U * (colour.red & 63) + 587U * (colour.green & 63) + 114U * (colour.blue & 63);
  // Adding half the divisor rounds to nearest: pure red 63 weighs 18,837 and becomes 76.
  return static_cast<std::uint8_t>((weighted * 255 + 1000 * 63 / 2) / (1000 * 63));
}

}  // namespace

std::uint8_t colourNumberAt(const VideoHardware& video, unsigned x, unsigned y) {
  // A row takes 80 bytes and the leftmost pixel is the highest bit, so x = 10, y = 2 is bit 5 of
  // byte 162 - 1 = 161. The caller keeps x and y within the screen.
  const unsigned byte = y * (graphicsScreenWidth / 8) + x / 8;
  const unsigned bit = 7 - x % 8;
  unsigned number = 0;
  for (unsigned plane = 0; plane < 4; ++plane) number |= ((video.planes[plane][byte] >> bit) & 1U) << plane;
  return static_cast<std::uint8_t>(number);
}

GreyImage graphicsScreenImage(const VideoHardware& video) {
  std::array<std::uint8_t, 16> greys{};
  // Sixteen greys are worked out once, not per pixel.
  for (unsigned index = 0; index < greys.size(); ++index) greys[index] = greyOfDac(video.dac[video.paletteRegisters[index] & 63]);
  GreyImage image{graphicsScreenWidth, graphicsScreenHeight, {}};
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (unsigned y = 0; y < image.height; ++y) {
    for (unsigned x = 0; x < image.width; ++x) image.pixels.push_back(greys[colourNumberAt(video, x, y)]);
  }
  return image;
}

std::string pgmFile(const GreyImage& image) {
  // The maximum of 255 means one byte per pixel follows the header.
  std::string file = "P5\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
  file.append(image.pixels.begin(), image.pixels.end());
  return file;
}

}  // namespace txr
