// The token decoder: one cursor over the token stream, moved forward by decoding and placed
// at checkpoints by seeking. Every caller counts tokens itself (tokenNumber).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "book/book_data.h"

namespace txr {

struct StreamCursor {
  std::uint32_t windowBase = 0;  // stream byte offset of the window, a multiple of 16
  std::uint16_t windowWord = 0;  // next word to fetch, within the window
  std::uint16_t windowEnd = streamWindowWords;
  std::uint32_t reservoir = 0;   // unconsumed bits, left-aligned; the bits below them are 0
  std::uint8_t bitsLeft = 32;
  std::uint32_t onceCounter = 0;  // index of the next word of class 6
};

struct Token {
  std::uint8_t wordClass = 0;
  std::uint32_t value = 0;
  bool operator==(const Token&) const = default;
};

inline constexpr std::uint8_t onceWordClass = 6;
// A token that names no word: a prefix of six or more 1 bits (the stream never holds one),
// or a scan that ran off the end of the stream. Its word number lies past the table.
inline constexpr std::uint8_t noWordClass = 7;
inline constexpr std::uint8_t onceEscapeValue = 15;
inline constexpr std::array<std::uint8_t, 8> classValueWidths{4, 5, 7, 8, 9, 13, 15, 15};

// Fetches the next stream word and keeps its last `bitsToKeep` bits (1..32).
void startStream(StreamCursor& cursor, const BookData& book, unsigned bitsToKeep);
void advanceWindow(StreamCursor& cursor);
void seekStream(StreamCursor& cursor, std::uint32_t streamByte);
// Any token, also one that crosses a stream word; decodeNextToken's slow path.
Token decodeTokenAcrossWords(StreamCursor& cursor, const BookData& book);

// Decodes one token; the escape comes back as class 6 with the once counter before its step.
// Past the end of the stream the words read as zero bits.
inline Token decodeNextToken(StreamCursor& cursor, const BookData& book) {
  // Most tokens lie inside the reservoir with a bit to spare, so no refill can fall inside them.
  const unsigned ones = static_cast<unsigned>(std::countl_one(cursor.reservoir));
  if (ones < onceWordClass) {
    const unsigned width = classValueWidths[ones];
    const unsigned total = ones + 1 + width;
    if (total < cursor.bitsLeft) {
      const std::uint32_t value = (cursor.reservoir << (ones + 1)) >> (32 - width);
      cursor.reservoir <<= total;
      cursor.bitsLeft = static_cast<std::uint8_t>(cursor.bitsLeft - total);
      if (ones == 0 && value == onceEscapeValue) return Token{onceWordClass, cursor.onceCounter++};
      return Token{static_cast<std::uint8_t>(ones), value};
    }
  }
  return decodeTokenAcrossWords(cursor, book);
}

// The absolute position, in bits from the start of the stream, of the next bit to consume.
std::uint64_t cursorBitPosition(const StreamCursor& cursor);
std::uint64_t checkpointBitPosition(const CheckpointRecord& record);
// True once the cursor has consumed bits beyond the last stream word.
bool tokenPastStreamEnd(const StreamCursor& cursor, const BookData& book);

// Places the decoder at checkpoint `index` (0..34): the decoder's half of a checkpoint seek.
void seekDecoderToCheckpoint(StreamCursor& cursor, const BookData& book, unsigned index);

// Passes over tokens until one of `targetClass`, adding one to `count` for each token read,
// the returned one included. Escapes passed over do not advance the once counter. Running
// off the end of the stream returns a token of noWordClass.
Token scanToClass(StreamCursor& cursor, const BookData& book, std::uint8_t targetClass, std::uint32_t& count);

inline std::uint32_t wordNumberOf(const BookData& book, Token token) {
  return book.classBase[token.wordClass & 7] + token.value;
}
// The word's bytes in the pool; empty for a number outside the table.
inline std::span<const std::uint8_t> wordText(const BookData& book, std::uint32_t wordNumber) {
  if (wordNumber == 0 || wordNumber >= book.words.wordEndCount) return {};
  const std::uint32_t start = book.words.wordEnd[wordNumber - 1];
  return std::span<const std::uint8_t>(book.words.pool).subspan(start, book.words.wordEnd[wordNumber] - start);
}

// The checkpoint from which a line start with this token number is reached by decoding
// forward, -1 before checkpoint 0. A line start exactly at a checkpoint's token belongs to
// that checkpoint only when its charsRemaining is 1.
int findCheckpoint(const CheckpointTable& checkpoints, std::uint32_t tokenNumber, std::uint8_t charsRemaining);

// The once-counter value of the end code's word (the one-byte text C4), searched from the
// second word of class 6 up to the end of the class; 0 when the class holds none. The result
// is kept in `endMarkerOnce` for later calls.
std::uint32_t findEndMarker(const BookData& book, std::uint32_t& endMarkerOnce);

}  // namespace txr
