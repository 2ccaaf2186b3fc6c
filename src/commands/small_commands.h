// Commands of the key map that need no dialog: the notes modes and the help page.
#pragma once

#include "commands/dispatcher.h"

namespace txr {

CommandOutcome cycleNotesMode(Reader& reader, KeyEvent key);
CommandOutcome zeroPrefix(Reader& reader, KeyEvent key);
CommandOutcome helpCommand(Reader& reader, KeyEvent key);
// Shows the help page kept in video page 7 until the next event, which it returns.
KeyEvent showHelp(Reader& reader);

}  // namespace txr
