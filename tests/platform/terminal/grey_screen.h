// Draws a graphics screen as the picture command leaves it: mode 12h, colour i in the DAC
// grey 4 x i, and each pixel's colour from a function of its place.
#pragma once

#include "platform/video_bios.h"

namespace txr::test {

template <typename ColourAt>
void drawGreyScreen(VideoHardware& video, ColourAt colourAt) {
  setVideoMode(video, VideoMode::Graphics640x480);
  setIdentityPalette(video);
  for (std::uint8_t i = 0; i < 16; ++i) {
    const auto level = static_cast<std::uint8_t>(4 * i);
    setDacRegister(video, i, DacColour{level, level, level});
  }
  for (unsigned y = 0; y < 480; ++y) {
    for (unsigned x = 0; x < 640; ++x) {
      const unsigned colour = colourAt(x, y);
      for (unsigned plane = 0; plane < 4; ++plane) {
        if ((colour >> plane & 1U) != 0) video.planes[plane][y * 80 + x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
      }
    }
  }
}

}  // namespace txr::test
