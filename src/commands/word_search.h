// Finding a word in the book: the entries of the word list whose text equals the find text,
// the scan of the token stream for the next token that is one of them, and where the screen
// that shows an occurrence is laid out from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "book/book_data.h"
#include "book/stream_cursor.h"
#include "core/find_state.h"

namespace txr {

// The screen of an occurrence is laid out from this many tokens before it.
inline constexpr std::uint32_t findBackOffTokens = 40;

// One pass over the word list, from word 1, keeping up to ten entries whose text equals
// `text`; the first letter also matches in the other case unless the text is one byte.
FindMatches matchWordList(const BookData& book, std::span<const std::uint8_t> text);

// The token number of the end code, decoded from the last checkpoint.
std::uint32_t endCodeTokenNumber(const BookData& book, std::uint32_t endMarkerOnce);

// Decodes on from the cursor, counting tokens in `tokenNumber`, to the next token that is one
// of the matches, and gives its number; nothing when the end code (token `endCodeToken`) or
// the end of the stream comes first. With one entry the tokens of other classes are passed
// over without decoding their values.
std::optional<std::uint32_t> scanForMatch(StreamCursor& cursor, const BookData& book, const FindMatches& matches,
                                          std::uint32_t endCodeToken, std::uint32_t& tokenNumber);

// Where the layout starts to show an occurrence: a checkpoint, and the token whose line is
// the last one hidden before the screen.
struct OccurrenceLayout {
  std::uint8_t checkpoint = 1;
  std::uint32_t displayStart = 0;
};

// Nothing when the occurrence is on the help page or before `searchStart`.
std::optional<OccurrenceLayout> layoutForOccurrence(const CheckpointTable& checkpoints, std::uint32_t token,
                                                    std::uint32_t searchStart);

}  // namespace txr
