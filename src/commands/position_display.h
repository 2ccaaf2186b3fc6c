// W: the chapter of the top of the screen and how far into it the top lies, shown on the
// bottom row until the next key.
#pragma once

#include <cstdint>

#include "commands/dispatcher.h"

namespace txr {

// The per cent of the way from `start` to `end` at which `top` lies, truncated; 0 for a top
// at or before the start and for an empty span.
std::uint32_t chapterPercent(std::uint32_t top, std::uint32_t start, std::uint32_t end);
CommandOutcome showPosition(Reader& reader, KeyEvent key);

}  // namespace txr
