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

// For the top 7 bits of the stream at the cursor: the class (bits 5..7) and the whole token's
// length in bits (bits 0..4), or 0 when the prefix has six or more 1 bits.
inline constexpr std::array<std::uint8_t, 128> tokenShapes = [] {
  std::array<std::uint8_t, 128> shapes{};
  for (unsigned top = 0; top < 128; ++top) {
    const auto ones = static_cast<unsigned>(std::countl_one(static_cast<std::uint8_t>(top << 1)));
    if (ones < 6) shapes[top] = static_cast<std::uint8_t>(ones << 5 | (ones + 1 + classValueWidths[ones]));
  }
  return shapes;
}();

// A token of classes 0 to 5 from the stream bits that begin with it (at least its length of
// them, left-aligned): its class, its value and its length in bits. A prefix of six or more
// 1 bits has the length 0.
struct TokenBits {
  std::uint8_t wordClass = 0;
  std::uint8_t length = 0;
  std::uint32_t value = 0;
};
inline TokenBits tokenAt(std::uint64_t bits) {
  const std::uint8_t shape = tokenShapes[bits >> 57];
  const unsigned ones = shape >> 5;
  return TokenBits{static_cast<std::uint8_t>(ones), static_cast<std::uint8_t>(shape & 0x1FU),
                   static_cast<std::uint32_t>((bits << (ones + 1)) >> (64 - classValueWidths[ones]))};
}

// Fetches the next stream word and keeps its last `bitsToKeep` bits (1..32).
void startStream(StreamCursor& cursor, const BookData& book, unsigned bitsToKeep);
inline void advanceWindow(StreamCursor& cursor) {
  cursor.windowWord = static_cast<std::uint16_t>(cursor.windowWord - streamWindowWords);
  cursor.windowBase += streamWindowWords * 4;
}
void seekStream(StreamCursor& cursor, std::uint32_t streamByte);

struct DecodeStep {
  StreamCursor cursor;
  Token token;
};
// Any token, bit by bit; decodeNextToken's path for prefixes of six or more 1 bits. It takes
// and gives the cursor by value so that a caller's cursor can live in registers.
DecodeStep decodeTokenBitByBit(StreamCursor cursor, const BookData& book);

// Decodes one token; the escape comes back as class 6 with the once counter before its step.
// Past the end of the stream the words read as zero bits.
inline Token decodeNextToken(StreamCursor& cursor, const BookData& book) {
  // The reservoir followed by the next stream word holds any token of classes 0 to 5 whole,
  // so it is decoded without a branch on where the word ends; the refill is the same one the
  // bit-by-bit rule makes (a token that ends with the reservoir refills at once).
  const std::uint32_t nextIndex = cursor.windowBase / 4 + cursor.windowWord;
  const std::uint64_t next = nextIndex < book.streamWordCount ? book.stream[nextIndex] : 0;
  const std::uint64_t bits = std::uint64_t{cursor.reservoir} << 32 | next << (32 - cursor.bitsLeft);
  const TokenBits read = tokenAt(bits);
  if (read.length == 0) {
    const DecodeStep step = decodeTokenBitByBit(cursor, book);
    cursor = step.cursor;
    return step.token;
  }
  const unsigned total = read.length;
  const bool crossesWord = total >= cursor.bitsLeft;
  // Within the word the next word's bits must not come in; across it they are all there is.
  const std::uint32_t kept = cursor.reservoir << total;
  const auto refilled = static_cast<std::uint32_t>((bits << total) >> 32);
  cursor.reservoir = crossesWord ? refilled : kept;
  cursor.bitsLeft = static_cast<std::uint8_t>(cursor.bitsLeft - total + (crossesWord ? 32 : 0));
  cursor.windowWord = static_cast<std::uint16_t>(cursor.windowWord + (crossesWord ? 1 : 0));
  if (cursor.windowWord > cursor.windowEnd) advanceWindow(cursor);
  if (read.wordClass == 0 && read.value == onceEscapeValue) return Token{onceWordClass, cursor.onceCounter++};
  return Token{read.wordClass, read.value};
}

// The absolute position, in bits from the start of the stream, of the next bit to consume.
inline std::uint64_t cursorBitPosition(const StreamCursor& cursor) {
  return (std::uint64_t{cursor.windowBase} / 4 + cursor.windowWord) * 32 - cursor.bitsLeft;
}
inline std::uint64_t checkpointBitPosition(const CheckpointRecord& record) {
  return std::uint64_t{record.streamByte} * 8 + 8 - record.bitsLeft;
}
// True once the cursor has consumed bits beyond the last stream word.
inline bool tokenPastStreamEnd(const StreamCursor& cursor, const BookData& book) {
  return cursorBitPosition(cursor) > std::uint64_t{book.streamWordCount} * 32;
}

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
