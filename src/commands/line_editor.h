// The reader's one text entry: a single-line editor over the shared edit buffer, inside a
// field that a dialog has drawn, with insert and overwrite modes, moves by character and by
// word, deletion both ways and the two-key composition of accented letters.
#pragma once

#include <cstdint>
#include <optional>

#include "core/editor_state.h"

namespace txr {

struct Reader;

inline constexpr EditField findField{2, 9, 67};

// A find run offers the previous text and replaces it when the first key is a character;
// a label run edits the text in the buffer from its first key.
enum class EditRun : std::uint8_t { FindText, Label };

// Edits the buffer in the field; the text's length once accepted, nothing when cancelled.
std::optional<std::uint16_t> editLine(Reader& reader, const EditField& field, EditRun run);
// The find dialog's field: row 2 from column 9, at most 67 characters, searching from the
// start of the book unless ended with Down.
std::optional<std::uint16_t> editFindField(Reader& reader);

}  // namespace txr
