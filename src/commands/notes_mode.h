// The notes mode keys: N cycles between marked and shown notes, and 0 then N hides them.
#pragma once

#include "core/command_outcome.h"

namespace txr {

CommandOutcome cycleNotesMode(Reader& reader, KeyEvent key);
// The 0 prefix: only N may follow it.
CommandOutcome zeroPrefix(Reader& reader, KeyEvent key);

}  // namespace txr
