// The copy output: every row the layout composes for the range becomes one plain line with
// the left margin as leading blanks and CR LF at its end, written to the chosen printer or
// file; after the final word's row the output is closed and the screen before the copy
// comes back.
#pragma once

#include <span>

#include "core/command_outcome.h"
#include "core/format_state.h"

namespace txr {

// A composed row, its cells from the first text column, and where the next row begins.
CommandLoopResult emitCopyLine(Reader& reader, std::span<const ScreenCell> row, const LineStart& next);
void closeCopyOutput(Reader& reader);

}  // namespace txr
