// The program's main loop: decode a token, count it, run the positioning step, interpret it.
// Commands run from inside the composer whenever a screen is complete.
#pragma once

#include <cstdint>

namespace txr {

struct Reader;

// Runs until a command exits; returns the exit menu's code.
std::uint8_t runLayoutLoop(Reader& reader);

}  // namespace txr
