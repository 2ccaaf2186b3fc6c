// The BIOS printer status of this system's parallel ports.
#pragma once

#include <cstdint>

namespace txr {

// Ready when the port's device exists and may be written, absent otherwise.
std::uint8_t parallelPortStatus(unsigned port);

}  // namespace txr
