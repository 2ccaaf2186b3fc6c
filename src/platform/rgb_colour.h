// The DAC's 6-bit components as the 8-bit red, green and blue of today's screens.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video_hardware.h"

namespace txr {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The DAC's converter: 0..63 spread evenly over 0..255.
inline constexpr std::array<std::uint8_t, 64> dacComponentTo8Bit = [] {
  std::array<std::uint8_t, 64> table{};
  for (unsigned i = 0; i < 64; ++i) table[i] = static_cast<std::uint8_t>((i * 255 + 31) / 63);
  return table;
}();

inline Rgb rgbOfDac(DacColour colour) {
  return Rgb{dacComponentTo8Bit[colour.red & 63], dacComponentTo8Bit[colour.green & 63],
             dacComponentTo8Bit[colour.blue & 63]};
}

}  // namespace txr
