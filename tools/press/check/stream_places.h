// Places the layout check reads straight from the token stream, to judge the reader's
// screens by the text rather than by another screen: the end code, and where a note opens.
#pragma once

#include <cstdint>
#include <optional>

#include "book/book_data.h"
#include "core/format_state.h"

namespace txr::press {

// The token number of the book's end code; 0 when the stream holds none.
std::uint32_t endCodeToken(const BookData& book);

// Where the note holding `start` opens (the token of its note code and the bytes from it to
// the token's end); none when `start` lies outside every note.
std::optional<LineStart> noteOpeningBefore(const BookData& book, const LineStart& start);

}  // namespace txr::press
