// F1 and H: the help page, kept in video page 7, shown until the next event.
#pragma once

#include "core/command_outcome.h"

namespace txr {

// Escape and F1 close the page; any other key closes it and runs.
CommandOutcome helpCommand(Reader& reader, KeyEvent key);
// Shows the help page until the next event, which it returns.
KeyEvent showHelp(Reader& reader);

}  // namespace txr
