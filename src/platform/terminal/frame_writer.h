// The renderer: the escape sequences and text that change what a terminal shows from one
// frame to the next, written into one buffer for one write. Only cells that changed are
// drawn, rows that moved up by one are moved by the terminal, and only the style changes
// between neighbouring drawn cells are sent.
#pragma once

#include <span>
#include <string>

#include "platform/terminal/screen_frame.h"

namespace txr {

struct RenderStyle {
  ColourDepth depth = ColourDepth::TrueColour;
  bool cursorShapes = true;  // the terminal understands DECSCUSR (the Linux console does not)
  bool eraseToLineEnd = false;  // erasing to the end of a line fills it with the current background
};

// Appends what turns a terminal showing `shown` into one showing `next`. A `shown` of another
// size stands for a terminal whose content is unknown: it is cleared and drawn whole.
void appendFrameUpdate(const Frame& shown, const Frame& next, const RenderStyle& style, std::string& out);

// Appends a row of cells as flowing text at the cursor, for the normal screen after the run:
// trailing blanks in the terminal's own colours are left out and the style is reset after.
void appendCellsInline(std::span<const Cell> cells, const RenderStyle& style, std::string& out);

}  // namespace txr
