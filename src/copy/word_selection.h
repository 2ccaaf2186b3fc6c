// Word selection: a highlight that the arrow keys move from word to word on the screen. It
// serves the copy command, which asks for the first and the final word of a range, and the
// bookmarks, which ask for one word.
#pragma once

#include <cstdint>

#include "core/copy_state.h"

namespace txr {

struct Reader;

// Chooses one word, or the first of a range; the accepted word stays highlighted.
SelectionResult selectFirstWord(Reader& reader, std::uint8_t highlightAttribute, WordRule rule);
// Chooses the final word of a range, going on from where the first word's selection (or the
// page before) left the cursor. PgDn asks for the next page, at most three times a range.
SelectionResult selectFinalWord(Reader& reader, std::uint8_t highlightAttribute);
// Removes the highlight of the word chosen last.
void removeSelectionHighlight(Reader& reader);
// After the final word: both highlights go, the first one only while its page is shown.
void leaveFinalWordSelection(Reader& reader);

}  // namespace txr
