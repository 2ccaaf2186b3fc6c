// The normal way out: back to the standard text mode, the closing notice, and the hold.
#pragma once

#include <cstdint>

namespace txr {

struct Reader;

void runExitPath(Reader& reader, std::uint8_t exitCode);

}  // namespace txr
