// The bookmark menu (B): add a bookmark on a word chosen on the screen, with a label typed
// for it; and, when there are bookmarks, modify them or go to one.
#pragma once

#include "core/command_outcome.h"

namespace txr {

CommandOutcome bookmarkCommand(Reader& reader, KeyEvent key);

}  // namespace txr
