// Automatic scrolling in the display hardware: new rows are written below the visible screen
// in the 179-row scrolling area, and the display start and preset row scan move the picture
// up one scan line per frame. The frame loop that reads the keys runs in the command loop.
#pragma once

#include "core/command_outcome.h"

namespace txr {

struct Reader;

// The Space command: refused at the end of the book.
CommandOutcome startAutoScroll(Reader& reader, KeyEvent key);

// Waits for the vertical retrace, then writes the preset row scan, the display start and the
// hidden cursor's place into the CRT controller.
void setScrollRegisters(Reader& reader);

// After a row has scrolled in: the next row goes one further down, or the area wraps to its
// top with the visible rows copied there, so that the picture does not change.
void advanceScrollArea(Reader& reader);

// When scrolling stops: the visible rows are moved back to rows 0 to 24 and shown from there.
void relocateScreen(Reader& reader);

}  // namespace txr
