// The video BIOS's 8 x 16 character table, generated at build time from Unifont through the
// character set, so the program needs no font file when it runs.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video_hardware.h"

namespace txr {

extern const std::array<std::uint8_t, fontBytes> romFont8x16;

}  // namespace txr
