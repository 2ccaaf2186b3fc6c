// The apostrophe key: the book's special glyphs shown as plain characters, or as the font
// draws them.
#pragma once

#include "commands/dispatcher.h"

namespace txr {

CommandOutcome plainCharactersCommand(Reader& reader, KeyEvent key);

}  // namespace txr
