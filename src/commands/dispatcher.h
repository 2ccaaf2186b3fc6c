// The command dispatcher: the layout calls it whenever a screen is complete; it reads an
// event, looks its scan code up in the main key table and runs the command.
#pragma once

#include <cstdint>

#include "core/command_outcome.h"

namespace txr {

// Runs commands until one returns to the layout; the exit code is left in the reader.
CommandLoopResult runCommand(Reader& reader);
// Runs the command of the main key map that start-up handed over.
CommandOutcome dispatchKey(Reader& reader, KeyEvent key);
CommandOutcome beepCommand(Reader& reader, KeyEvent key);

}  // namespace txr
