// The token decoder's bit handling: refills through the window of 4,000 words, the slow path
// of a token that crosses a word, the scan by class, and placing the cursor at a checkpoint.
#include "book/stream_cursor.h"

#include <cassert>

namespace txr {
namespace {

// Words past the end of the stream read as zero bits, so a decoder driven too far stays inside.
std::uint32_t fetchWord(StreamCursor& cursor, const BookData& book) {
  // Moving the window lowers the word and raises the base by the same distance, so the absolute
  // index is unchanged and the 16-bit word number stays small.
  if (cursor.windowWord == cursor.windowEnd) advanceWindow(cursor);
  const std::uint32_t index = cursor.windowBase / 4 + cursor.windowWord;
  ++cursor.windowWord;
  return index < book.streamWordCount ? book.stream[index] : 0;
}

// Drops whatever the reservoir holds, so callers must have taken its remaining bits first.
void refill(StreamCursor& cursor, const BookData& book) {
  cursor.reservoir = fetchWord(cursor, book);
  cursor.bitsLeft = 32;
}

std::uint32_t shiftedLeft(std::uint32_t bits, unsigned count) {
  // A count of 32 occurs when a prefix of 31 ones and its 0 bit fill a word; a 32-bit shift by 32
  // would be undefined.
  return static_cast<std::uint32_t>(std::uint64_t{bits} << count);
}

// The unary class: one 1 bit per class, ended by a 0 bit, which may be a word's last bit.
unsigned readClassPrefix(StreamCursor& cursor, const BookData& book) {
  unsigned ones = 0;
  for (;;) {
    const auto run = static_cast<unsigned>(std::countl_one(cursor.reservoir));
    // The bits below the unconsumed ones are 0, so the run cannot exceed bitsLeft. When equal, the
    // prefix continues in the next word; the zero words past the stream's end guarantee that it
    // stops.
    if (run < cursor.bitsLeft) {
      ones += run;
      cursor.reservoir = shiftedLeft(cursor.reservoir, run + 1);
      // This may leave 0 bits, a state that takeBits resolves before the token is finished.
      cursor.bitsLeft = static_cast<std::uint8_t>(cursor.bitsLeft - run - 1);
      return ones < noWordClass ? ones : noWordClass;
    }
    ones += cursor.bitsLeft;
    refill(cursor, book);
  }
}

std::uint32_t takeBits(StreamCursor& cursor, const BookData& book, unsigned width) {
  if (width < cursor.bitsLeft) {
    const std::uint32_t value = cursor.reservoir >> (32 - width);
    cursor.reservoir <<= width;
    cursor.bitsLeft = static_cast<std::uint8_t>(cursor.bitsLeft - width);
    return value;
  }
  const unsigned fromNextWord = width - cursor.bitsLeft;
  // With no bits left the shift is by 32, which needs the 64-bit operand and gives 0. For width 5
  // with 2 bits left, these 2 become the high part and 3 come from the next word.
  const auto high = static_cast<std::uint32_t>(std::uint64_t{cursor.reservoir} >> (32 - cursor.bitsLeft));
  refill(cursor, book);
  // The token ended exactly with the word. The refill is already done, and going on would shift by
  // 32.
  if (fromNextWord == 0) return high;
  const std::uint32_t low = cursor.reservoir >> (32 - fromNextWord);
  cursor.reservoir <<= fromNextWord;
  cursor.bitsLeft = static_cast<std::uint8_t>(32 - fromNextWord);
  return high << fromNextWord | low;
}

Token finishToken(StreamCursor& cursor, const BookData& book, unsigned wordClass) {
  const std::uint32_t value = takeBits(cursor, book, classValueWidths[wordClass]);
  // The escape carries no word number: the once words appear in table order, so the counter
  // supplies it and steps on.
  if (wordClass == 0 && value == onceEscapeValue) return Token{onceWordClass, cursor.onceCounter++};
  // Six 1 bits would name class 6 directly, which only the escape may reach.
  if (wordClass == onceWordClass) return Token{noWordClass, value};
  return Token{static_cast<std::uint8_t>(wordClass), value};
}

}  // namespace

void startStream(StreamCursor& cursor, const BookData& book, unsigned bitsToKeep) {
  assert(bitsToKeep >= 1 && bitsToKeep <= 32);
  cursor.reservoir = shiftedLeft(fetchWord(cursor, book), 32 - bitsToKeep);
  cursor.bitsLeft = static_cast<std::uint8_t>(bitsToKeep);
}

void seekStream(StreamCursor& cursor, std::uint32_t streamByte) {
  // For byte 4025 the base is 4016 and the word is 2. The reservoir is untouched, so startStream
  // must follow before decoding.
  cursor.windowBase = streamByte / 16 * 16;
  cursor.windowWord = static_cast<std::uint16_t>(streamByte % 16 / 4);
  cursor.windowEnd = static_cast<std::uint16_t>(cursor.windowWord + streamWindowWords);
}

DecodeStep decodeTokenBitByBit(StreamCursor cursor, const BookData& book) {
  // The token is decoded in its own statement so that the cursor copied into the result has
  // already moved.
  const Token token = finishToken(cursor, book, readClassPrefix(cursor, book));
  return DecodeStep{cursor, token};
}

void seekDecoderToCheckpoint(StreamCursor& cursor, const BookData& book, unsigned index) {
  assert(index < checkpointCount);
  const CheckpointRecord& record = book.checkpoints.records[index];
  seekStream(cursor, record.streamByte);
  cursor.onceCounter = record.onceCounterStart;
  // Byte 0 of a word is its highest. For byte 4025 with 3 bits left, 16 + 3 = 19 bits of the word
  // are kept.
  startStream(cursor, book, 24 - 8 * (record.streamByte % 4) + record.bitsLeft);
}

Token scanToClass(StreamCursor& cursor, const BookData& book, std::uint8_t targetClass, std::uint32_t& count) {
  for (;;) {
    const unsigned wordClass = readClassPrefix(cursor, book);
    ++count;
    if (wordClass == targetClass) {
      // A scan for class 0 can stop at an escape, which then comes back as class 6 and advances
      // the once counter.
      const Token token = finishToken(cursor, book, wordClass);
      return tokenPastStreamEnd(cursor, book) ? Token{noWordClass, 0} : token;
    }
    takeBits(cursor, book, classValueWidths[wordClass]);
    // Zero bits past the end would read as class 0 tokens forever, so this test ends the scan.
    if (tokenPastStreamEnd(cursor, book)) return Token{noWordClass, 0};
  }
}

int findCheckpoint(const CheckpointTable& checkpoints, std::uint32_t tokenNumber, std::uint8_t charsRemaining) {
  // Relies on ascending tokens: the first one beyond the line start ends the walk, and the
  // checkpoint before it is the answer.
  for (unsigned i = 0; i < checkpointCount; ++i) {
    const std::uint32_t checkpointToken = checkpoints.tokens[i];
    if (tokenNumber < checkpointToken) return static_cast<int>(i) - 1;
    if (tokenNumber == checkpointToken && charsRemaining != 1) return static_cast<int>(i) - 1;
  }
  return static_cast<int>(checkpointCount) - 1;
}

std::uint32_t findEndMarker(const BookData& book, std::uint32_t& endMarkerOnce) {
  if (endMarkerOnce != 0) return endMarkerOnce;
  const std::uint32_t base = book.classBase[onceWordClass];
  // Starting at the second word keeps a found result from being 0, which stands for not found. A
  // fruitless search is therefore repeated on the next call, and a kept value holds only for the
  // same book.
  for (std::uint32_t w = base + 1; w < book.classBase[wordClassCount]; ++w) {
    const auto text = wordText(book, w);
    if (text.size() == 1 && text[0] == 0xC4) {
      endMarkerOnce = w - base;
      break;
    }
  }
  return endMarkerOnce;
}

}  // namespace txr
