// The positioning machinery behind every backward move, jump and redisplay: the per-token
// step that waits for a target, the alignment rules at each line end, the page-back count
// and the end of the book.
#pragma once

#include <cstdint>
#include <span>

#include "core/format_state.h"
#include "layout/layout_flow.h"

namespace txr {

struct Reader;

LayoutFlow positioningStep(Reader& reader, std::span<const std::uint8_t> text);
// The target has been reached: lines ending before it are hidden, and so, for a redisplay,
// is the one ending at it.
void alignToTarget(Reader& reader);
// A redisplay whose top line start does not hold all the layout needs to resume there (inside
// a shown note, on a continued verse row): laid out silently up to the top's token, whose
// text is `text`, the new screen begins exactly at the old top byte.
LayoutFlow restartAtTopByte(Reader& reader, std::span<const std::uint8_t> text);
// A redisplay whose top lay inside a note that is now hidden: lines ending before the note's
// opening code are hidden, and the screen starts with the line that holds it.
void alignToNoteCode(Reader& reader, const LineStart& noteCode);
// Decides, while a line-back alignment runs, whether the line now ending stays hidden.
void applyAlignmentRules(Reader& reader, LineEnd lineEnd);
// At the end of a hidden line during a page-back count: seeks again once the target is met.
LayoutFlow countDecision(Reader& reader);
// The end code: marks the end of the book, ends the last line and waits for a command that
// moves elsewhere.
LayoutFlow endOfBookReached(Reader& reader);

}  // namespace txr
