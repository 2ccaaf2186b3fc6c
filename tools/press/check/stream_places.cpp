// The stream is decoded with a cursor of the check's own, so the reader it judges is not
// moved; note codes count only in mark strings, where the layout applies them.
#include "press/check/stream_places.h"

#include "book/stream_cursor.h"
#include "layout/formatting_codes.h"

namespace txr::press {
namespace {

bool isControlCode(std::span<const std::uint8_t> text) {
  return text.size() == 1 && (text[0] == codes::CaseMark || text[0] == codes::AllCaps || text[0] == codes::EndOfBook);
}

bool isMarkString(std::span<const std::uint8_t> text) {
  return !text.empty() && !isWordLike(text[0]) && !isControlCode(text);
}

// Decodes from checkpoint `checkpoint` on, handing each token's number and text to `visit`
// until it returns false or the stream ends.
template <typename Visit>
void readTokens(const BookData& book, unsigned checkpoint, Visit&& visit) {
  StreamCursor cursor;
  seekDecoderToCheckpoint(cursor, book, checkpoint);
  for (std::uint32_t number = book.checkpoints.tokens[checkpoint] + 1;; ++number) {
    const Token token = decodeNextToken(cursor, book);
    if (token.wordClass == noWordClass || tokenPastStreamEnd(cursor, book)) return;
    if (!visit(number, wordText(book, wordNumberOf(book, token)))) return;
  }
}

}  // namespace

std::uint32_t endCodeToken(const BookData& book) {
  unsigned last = 0;
  for (unsigned c = 1; c < checkpointCount; ++c) {
    if (book.checkpoints.tokens[c] <= book.checkpoints.tokens[checkpointCount]) last = c;
  }
  std::uint32_t found = 0;
  readTokens(book, last, [&found](std::uint32_t number, std::span<const std::uint8_t> text) {
    if (text.size() == 1 && text[0] == codes::EndOfBook) found = number;
    return found == 0;
  });
  return found;
}

std::optional<LineStart> noteOpeningBefore(const BookData& book, const LineStart& start) {
  const int checkpoint = findCheckpoint(book.checkpoints, start.tokenNumber, start.charsRemaining);
  if (checkpoint < 0) return std::nullopt;
  std::optional<LineStart> opening;
  readTokens(book, static_cast<unsigned>(checkpoint), [&](std::uint32_t number, std::span<const std::uint8_t> text) {
    if (number > start.tokenNumber) return false;
    if (!isMarkString(text)) return number < start.tokenNumber;
    // In the token of the start, the bytes before it count, and a note code at it opens.
    const std::size_t startByte = number == start.tokenNumber ? text.size() - std::min<std::size_t>(start.charsRemaining, text.size())
                                                              : text.size();
    for (std::size_t i = 0; i < text.size() && (i < startByte || (i == startByte && !opening)); ++i) {
      if (text[i] != codes::Note) continue;
      if (opening) {
        opening.reset();
      } else {
        opening = LineStart{number, static_cast<std::uint8_t>(text.size() - i)};
      }
    }
    return number < start.tokenNumber;
  });
  return opening;
}

}  // namespace txr::press
