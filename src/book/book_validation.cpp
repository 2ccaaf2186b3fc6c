// Load-time checks of the class table, the checkpoint table and the token stream.
#include "book/book_validation.h"

#include "book/stream_cursor.h"

namespace txr {

bool classBasesValid(const std::array<std::uint32_t, wordClassCount + 1>& classBase) {
  if (classBase[0] != 1) return false;
  for (unsigned c = 0; c < wordClassCount; ++c) {
    if (classBase[c] > classBase[c + 1]) return false;
  }
  return true;
}

bool checkpointTableValid(const CheckpointTable& checkpoints) {
  const CheckpointRecord& start = checkpoints.records[0];
  if (checkpoints.tokens[0] != 0 || start.streamByte != 0 || start.bitsLeft != 8 || start.onceCounterStart != 0) {
    return false;
  }
  for (unsigned i = 0; i < checkpointCount; ++i) {
    const CheckpointRecord& record = checkpoints.records[i];
    if (record.bitsLeft < 1 || record.bitsLeft > 8) return false;
    if (i > 0 && checkpoints.tokens[i] < checkpoints.tokens[i - 1]) return false;
  }
  return checkpoints.tokens[checkpointCount - 1] < checkpoints.tokens[checkpointCount];
}

bool tokenStreamValid(const BookData& book) {
  std::uint32_t endMarkerOnce = 0;
  if (findEndMarker(book, endMarkerOnce) == 0) return false;
  StreamCursor cursor;
  startStream(cursor, book, 32);
  std::uint32_t tokenNumber = 0;
  unsigned nextCheckpoint = 0;
  for (;;) {
    for (; nextCheckpoint < checkpointCount && book.checkpoints.tokens[nextCheckpoint] == tokenNumber;
         ++nextCheckpoint) {
      const CheckpointRecord& record = book.checkpoints.records[nextCheckpoint];
      if (checkpointBitPosition(record) != cursorBitPosition(cursor) ||
          record.onceCounterStart != cursor.onceCounter) {
        return false;
      }
    }
    const Token token = decodeNextToken(cursor, book);
    ++tokenNumber;
    if (tokenPastStreamEnd(cursor, book) || token.wordClass == noWordClass) return false;
    const std::uint32_t classSize = book.classBase[token.wordClass + 1] - book.classBase[token.wordClass];
    if (token.value >= classSize) return false;
    if (token.wordClass == onceWordClass && token.value == endMarkerOnce) break;
  }
  return book.checkpoints.tokens[checkpointCount] <= tokenNumber;
}

}  // namespace txr
