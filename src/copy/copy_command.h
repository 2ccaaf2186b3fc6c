// The copy command (C): the first and the final word of a range, up to three pages apart,
// then the copy dialog, and the range composed again into the copy output.
#pragma once

#include "core/command_outcome.h"

namespace txr {

CommandOutcome copyRangeCommand(Reader& reader, KeyEvent key);
// The dispatcher's step once the page turned during a copy selection is complete.
CommandOutcome copySelectionStep(Reader& reader);

}  // namespace txr
