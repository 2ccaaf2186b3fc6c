// The two remembered positions behind every jump, and the redisplay of the screen from its
// top position that follows every change of how the screen looks.
#pragma once

#include "core/command_outcome.h"
#include "core/command_state.h"

namespace txr {

struct Reader;

PositionRecord currentPosition(const Reader& reader);
// Keeps the current top position in the current slot and swaps the references, so that the
// previous reference names the position before the jump.
void rememberPosition(Reader& reader);
// Makes a remembered position the top again, with its notes mode and margins.
void loadPosition(Reader& reader, const PositionRecord& position);
// Lays the screen out again from its top line start. A top inside a shown note is laid out
// from the checkpoint before it wherever it comes from, a bookmark too: the state the note
// saved when it opened is not in the line start, and resuming there would close the note
// into whatever state the screens before left.
CommandOutcome redisplayAtTop(Reader& reader);
// The same after the notes mode has changed: from the checkpoint before the top, starting with
// the line that now holds the top.
CommandOutcome redisplayInNewNotesMode(Reader& reader);
CommandOutcome returnToPrevious(Reader& reader, KeyEvent key);

}  // namespace txr
