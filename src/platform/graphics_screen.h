// The 640 x 480 graphics screen as it is seen: each pixel's colour number from the four bit
// planes, through its palette register and DAC register, as a grey from 0 to 255.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video_hardware.h"

namespace txr {

inline constexpr unsigned graphicsScreenWidth = 640;
inline constexpr unsigned graphicsScreenHeight = 480;

struct GreyImage {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint8_t> pixels;  // row after row
  std::uint8_t at(unsigned x, unsigned y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The colour number, 0 to 15, of a pixel: its bit from each plane.
std::uint8_t colourNumberAt(const VideoHardware& video, unsigned x, unsigned y);

GreyImage graphicsScreenImage(const VideoHardware& video);

// A binary PGM file of the image.
std::string pgmFile(const GreyImage& image);

}  // namespace txr
