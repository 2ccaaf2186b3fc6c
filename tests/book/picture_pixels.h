// Reads one pixel's colour back out of the decoded picture planes, for the picture tests.
#pragma once

#include <cstdint>

#include "book/book_data.h"

namespace txr::testing {

inline std::uint8_t pixelAt(const TitlePicture& picture, std::uint32_t x, std::uint32_t y) {
  std::uint8_t colour = 0;
  for (unsigned p = 0; p < 4; ++p) {
    const std::uint8_t byte = picture.planes[(y * 4 + p) * picture.bytesPerRow + x / 8];
    colour = static_cast<std::uint8_t>(colour | ((byte >> (7 - x % 8)) & 1U) << p);
  }
  return colour;
}

}  // namespace txr::testing
