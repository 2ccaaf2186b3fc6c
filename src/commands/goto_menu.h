// The go-to menu (G, Left, Right): steps through the chapters by title and jumps to the
// first screen of one; with bookmarks it has a second row, for going to a bookmark.
#pragma once

#include "core/command_outcome.h"

namespace txr {

CommandOutcome goToCommand(Reader& reader, KeyEvent key);

}  // namespace txr
