// The commands that move through the text: page and line forward and back, and the start
// and end of the chapter.
#pragma once

#include "core/command_outcome.h"

namespace txr {

CommandOutcome pageForward(Reader& reader, KeyEvent key);
CommandOutcome lineForward(Reader& reader, KeyEvent key);
CommandOutcome pageBack(Reader& reader, KeyEvent key);
CommandOutcome lineBack(Reader& reader, KeyEvent key);
CommandOutcome chapterStart(Reader& reader, KeyEvent key);
CommandOutcome chapterEnd(Reader& reader, KeyEvent key);

}  // namespace txr
