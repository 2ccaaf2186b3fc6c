// This system's parallel ports, which stand for LPT1 to LPT4: a port is ready when its
// device exists and may be written.
#pragma once

#include <cstdint>
#include <string>

namespace txr {

// The BIOS printer status of the port whose device is at this path.
std::uint8_t parallelPortStatus(const std::string& device);
// The device opened for writing, never waiting and never becoming the controlling
// terminal; -1 when it cannot be opened.
int openParallelPort(const std::string& device);

}  // namespace txr
