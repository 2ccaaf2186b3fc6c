// The line composer: places cells into the row buffer, keeps the last break opportunity,
// ends lines when they are full or when a code forces it, carries the unfinished part over,
// and hands each finished line to the screen (or hides it while a positioning runs).
#pragma once

#include <cstdint>

#include "core/layout_state.h"
#include "layout/layout_flow.h"

namespace txr {

struct Reader;

// Computes the geometry from the settings' margins and blanks the row buffer.
void setTextGeometry(Reader& reader);

// The LineStart of a line beginning at the byte being applied.
LineStart lineStartHere(const Reader& reader);

// Writes one cell at the write position; a run without a break opportunity that would
// exceed the text width is ended at the limit first.
LayoutFlow putCell(Reader& reader, ScreenCell cell);
LayoutFlow placeSpace(Reader& reader);
LayoutFlow markBreakAfter(Reader& reader);
LayoutFlow endLine(Reader& reader);

LayoutFlow lineBreak(Reader& reader);
LayoutFlow paragraphBreak(Reader& reader);
LayoutFlow horizontalRule(Reader& reader);
LayoutFlow starLine(Reader& reader);
LayoutFlow dash(Reader& reader);
LayoutFlow fourSpaces(Reader& reader);

// The line being composed is given up for a restart inside it: a verse line's first row
// still sets the indent of the rows that continue it, as when it ends hidden.
void abandonLine(Reader& reader);

// Starts a fresh line at the line start and applies the pending remainder.
LayoutFlow resumeLayout(Reader& reader);

}  // namespace txr
