// The token decoder: one cursor over the token stream, moved forward by decoding and placed
// at checkpoints by seeking. Every caller counts tokens itself (tokenNumber).
#pragma once

#include <cstdint>
#include <span>

#include "book/book_data.h"

namespace txr {

struct StreamCursor {
  std::uint32_t windowBase = 0;  // stream byte offset of the window, a multiple of 16
  std::uint16_t windowWord = 0;  // next word to fetch, within the window
  std::uint16_t windowEnd = streamWindowWords;
  std::uint32_t reservoir = 0;   // unconsumed bits, left-aligned
  std::uint8_t bitsLeft = 32;
  std::uint32_t onceCounter = 0;  // index of the next word of class 6
};

struct Token {
  std::uint8_t wordClass = 0;
  std::uint32_t value = 0;
};

inline constexpr std::uint8_t onceWordClass = 6;

// Fetches the next stream word and keeps its last `bitsToKeep` bits (1..32).
void startStream(StreamCursor& cursor, const BookData& book, unsigned bitsToKeep);
Token decodeNextToken(StreamCursor& cursor, const BookData& book);
void advanceWindow(StreamCursor& cursor);
void seekStream(StreamCursor& cursor, std::uint32_t streamByte);

// Places the decoder at checkpoint `index` (0..34): the decoder's half of a checkpoint seek.
void seekDecoderToCheckpoint(StreamCursor& cursor, const BookData& book, unsigned index);

// Passes over tokens until one of `targetClass`, adding one to `count` for each token read,
// the returned one included. Escapes passed over do not advance the once counter.
Token scanToClass(StreamCursor& cursor, const BookData& book, std::uint8_t targetClass, std::uint32_t& count);

std::uint32_t wordNumberOf(const BookData& book, Token token);
// The word's bytes in the pool; empty for a number outside the table.
std::span<const std::uint8_t> wordText(const BookData& book, std::uint32_t wordNumber);

// The checkpoint from which a line start with this token number is reached by decoding
// forward, -1 before checkpoint 0. A line start exactly at a checkpoint's token belongs to
// that checkpoint only when its charsRemaining is 1.
int findCheckpoint(const CheckpointTable& checkpoints, std::uint32_t tokenNumber, std::uint8_t charsRemaining);

// The once-counter value of the end code's word (the one-byte text C4), searched from the
// second word of class 6 up to the end of the class; 0 when the class holds none. The result
// is kept in `endMarkerOnce` for later calls.
std::uint32_t findEndMarker(const BookData& book, std::uint32_t& endMarkerOnce);

}  // namespace txr
