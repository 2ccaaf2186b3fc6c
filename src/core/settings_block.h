// The reader's settings as they are kept in memory and in the configuration file.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video_hardware.h"

namespace txr {

// Red, green and blue of DAC registers 7 to 14, in register order.
struct PaletteBlock {
  std::array<DacColour, 8> registers{};
  bool operator==(const PaletteBlock&) const = default;
};

inline constexpr PaletteBlock defaultPaletteBlock{{{
    {0, 0, 0}, {48, 39, 26}, {36, 39, 24}, {40, 40, 41}, {44, 42, 20}, {48, 50, 48}, {0, 0, 0}, {0, 0, 0}}}};

struct SettingsBlock {
  std::uint8_t leftMargin = 12;
  std::uint8_t rightMargin = 12;
  std::uint16_t scrollSpeed = 4;
  std::uint8_t notesMode = 1;
  PaletteBlock palette = defaultPaletteBlock;
};

}  // namespace txr
