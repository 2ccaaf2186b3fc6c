// Load-time checks of the class table, the checkpoint table and the token stream.
#include "book/book_validation.h"

#include <algorithm>
#include <array>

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
  // One pass over every token of the book, so it keeps only what decoding from the start
  // needs: the next 32 to 64 bits left-aligned in one word, the words taken, and the once
  // counter. Words past the end of the stream read as zero bits, as the decoder reads them.
  std::array<std::uint32_t, wordClassCount> classSize{};
  for (unsigned c = 0; c < wordClassCount; ++c) classSize[c] = book.classBase[c + 1] - book.classBase[c];
  auto wordAt = [&book](std::uint32_t index) -> std::uint64_t {
    return index < book.streamWordCount ? book.stream[index] : 0;
  };
  const std::uint64_t streamBits = std::uint64_t{book.streamWordCount} * 32;
  std::uint64_t bits = wordAt(0) << 32 | wordAt(1);
  unsigned bitsHeld = 64;
  std::uint32_t nextWord = 2;
  const auto position = [&] { return std::uint64_t{nextWord} * 32 - bitsHeld; };
  std::uint32_t onceCounter = 0;
  std::uint32_t tokenNumber = 0;
  unsigned nextCheckpoint = 0;
  // Values below a class's limit are plain words; the escape and values out of range lie at
  // or above it, so most tokens take one test. The test is made on the stream bits from the
  // value on, against the limit in the value's place.
  std::array<std::uint64_t, wordClassCount> plainBelow{};
  for (unsigned c = 0; c < wordClassCount; ++c) {
    const std::uint64_t limit = c == 0 ? std::min<std::uint32_t>(classSize[0], onceEscapeValue) : classSize[c];
    const unsigned width = classValueWidths[c];
    plainBelow[c] = limit >> width != 0 ? ~std::uint64_t{0} : limit << (64 - width);
  }
  for (;;) {
    for (; nextCheckpoint < checkpointCount && book.checkpoints.tokens[nextCheckpoint] == tokenNumber;
         ++nextCheckpoint) {
      const CheckpointRecord& record = book.checkpoints.records[nextCheckpoint];
      if (checkpointBitPosition(record) != position() || record.onceCounterStart != onceCounter) return false;
    }
    // The tokens up to the next checkpoint need no look at the table.
    const std::uint32_t checkAt =
        nextCheckpoint < checkpointCount ? book.checkpoints.tokens[nextCheckpoint] : ~std::uint32_t{0};
    do {
      // A token is at most 22 bits long. A stream overrun is found here, within 32 bits of
      // it, or at the escape, the one token that can end the check as passed.
      if (bitsHeld < 32) {
        if (position() > streamBits) return false;
        bits |= wordAt(nextWord++) << (32 - bitsHeld);
        bitsHeld += 32;
      }
      const TokenBits read = tokenAt(bits);
      // Six 1 bits would name class 6 directly, which only the escape may reach.
      if (read.length == 0) return false;
      const std::uint64_t fromValue = bits << (read.wordClass + 1);
      bits <<= read.length;
      bitsHeld -= read.length;
      ++tokenNumber;
      if (fromValue < plainBelow[read.wordClass]) continue;
      if (read.wordClass == 0 && read.value == onceEscapeValue) {
        if (position() > streamBits) return false;
        const std::uint32_t once = onceCounter++;
        if (once >= classSize[onceWordClass]) return false;
        if (once == endMarkerOnce) return book.checkpoints.tokens[checkpointCount] <= tokenNumber;
      } else if (read.value >= classSize[read.wordClass]) {
        return false;
      }
    } while (tokenNumber != checkAt);
  }
}

}  // namespace txr
