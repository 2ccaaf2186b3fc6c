// The colour editor (D): a role and its red, green and blue chosen and changed live, or the
// built-in sets stepped through; Enter keeps the new colours, Escape restores the old.
#pragma once

#include "commands/dispatcher.h"

namespace txr {

enum class ColourEdit : std::uint8_t { Accepted, Cancelled };

ColourEdit editColours(Reader& reader);
CommandOutcome coloursCommand(Reader& reader, KeyEvent key);

}  // namespace txr
