// The reading commands that move through the text: page and line forward and back, and
// the start and end of the chapter, with the shared seek before the top line.
#pragma once

#include "commands/dispatcher.h"

namespace txr {

struct Reader;

CommandOutcome pageForward(Reader& reader, KeyEvent key);
CommandOutcome lineForward(Reader& reader, KeyEvent key);
CommandOutcome pageBack(Reader& reader, KeyEvent key);
CommandOutcome lineBack(Reader& reader, KeyEvent key);
CommandOutcome chapterStart(Reader& reader, KeyEvent key);
CommandOutcome chapterEnd(Reader& reader, KeyEvent key);

// Seeks to the checkpoint from which the line before the top is reached, with the top as
// the target; false (nothing changed) when the top is the book's first line.
bool seekBeforeTop(Reader& reader);
void startTargetSeek(Reader& reader, unsigned checkpoint);

}  // namespace txr
