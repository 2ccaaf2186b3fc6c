// The token decoder on hand-made streams: values and prefixes across words, the window of
// 4,000 words, checkpoint starts, escapes, the scan, the checkpoint search and the end code.
#include "book/stream_cursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

namespace txr {
namespace {

// A stream from a string of bits, most significant first; blanks are for reading only.
std::unique_ptr<BookData> bookWithBits(std::string_view bits) {
  auto book = std::make_unique<BookData>();
  std::uint32_t count = 0;
  for (const char bit : bits) {
    if (bit == ' ') continue;
    if (bit == '1') book->stream[count / 32] |= 0x80000000U >> (count % 32);
    ++count;
  }
  book->streamWordCount = (count + 31) / 32;
  return book;
}

std::unique_ptr<BookData> bookWithWords(const std::vector<std::uint32_t>& words) {
  auto book = std::make_unique<BookData>();
  std::copy(words.begin(), words.end(), book->stream.begin());
  book->streamWordCount = static_cast<std::uint32_t>(words.size());
  return book;
}

TEST(StreamCursor, AValueAcrossAWordTakesItsHighBitsFromTheOldWord) {
  // The last 11 bits of word 0: class 5's prefix and the 5 high bits of a 13-bit value.
  const auto book = bookWithWords({0b111110'10110U, 0b01100111U << 24});
  StreamCursor cursor;
  startStream(cursor, *book, 11);
  EXPECT_EQ(decodeNextToken(cursor, *book), (Token{5, 0b10110'01100111U}));
  EXPECT_EQ(cursor.bitsLeft, 24);
  EXPECT_EQ(cursor.reservoir, 0U);
}

TEST(StreamCursor, APrefixAcrossAWordAndAZeroBitThatEndsAWord) {
  const auto book = bookWithWords({0b111U, 0b110'0000000'11U << 20, 0});
  StreamCursor cursor;
  startStream(cursor, *book, 3);
  EXPECT_EQ(decodeNextToken(cursor, *book), (Token{5, 0b0000000'11U << 4}));

  const auto endsOnZero = bookWithWords({0b110U, 0b1010101U << 25});
  startStream(cursor = StreamCursor{}, *endsOnZero, 3);
  EXPECT_EQ(decodeNextToken(cursor, *endsOnZero), (Token{2, 0b1010101U}));
  EXPECT_EQ(cursor.bitsLeft, 25);
}

// Word i holds three tokens that spell i, so any gap or repeat at a window move shows.
std::unique_ptr<BookData> numberedWords(std::uint32_t count) {
  std::vector<std::uint32_t> words;
  for (std::uint32_t i = 0; i < count; ++i) {
    words.push_back(0b110U << 29 | (i & 127) << 22 | 0b110U << 19 | (i >> 7 & 127) << 12 | 0b1110U << 8 | 0xA5);
  }
  return bookWithWords(words);
}

void expectNumberedWords(StreamCursor& cursor, const BookData& book, std::uint32_t first, std::uint32_t last) {
  for (std::uint32_t i = first; i < last; ++i) {
    const Token low = decodeNextToken(cursor, book);
    const Token high = decodeNextToken(cursor, book);
    ASSERT_EQ(decodeNextToken(cursor, book), (Token{3, 0xA5})) << i;
    ASSERT_EQ(high.value << 7 | low.value, i);
  }
}

TEST(StreamCursor, TheWindowMovesOnAtIts4001stWordWithoutAGap) {
  const auto book = numberedWords(8100);
  StreamCursor cursor;
  startStream(cursor, *book, 32);
  expectNumberedWords(cursor, *book, 0, 3999);
  EXPECT_EQ(cursor.windowBase, 0U);
  EXPECT_EQ(cursor.windowWord, 4000);
  // The last token of word 3999 ends with the word, and the refill moves the window.
  expectNumberedWords(cursor, *book, 3999, 4000);
  EXPECT_EQ(cursor.windowBase, 16000U);
  EXPECT_EQ(cursor.windowWord, 1);
  expectNumberedWords(cursor, *book, 4000, 8100);

  // From a seek to the last word of a 16-byte block the window ends three words later.
  seekStream(cursor, 12 + 16 * 10);
  EXPECT_EQ(cursor.windowWord, 3);
  EXPECT_EQ(cursor.windowEnd, 4003);
  startStream(cursor, *book, 32);
  expectNumberedWords(cursor, *book, 43, 8100);
}

TEST(StreamCursor, CheckpointsStartWithTheBitsTheirRecordKeeps) {
  const auto book = numberedWords(1100);
  StreamCursor cursor;
  book->checkpoints.records[1] = CheckpointRecord{40, 8, 0};
  seekDecoderToCheckpoint(cursor, *book, 1);
  EXPECT_EQ(cursor.reservoir, book->stream[10]);
  EXPECT_EQ(cursor.bitsLeft, 32);

  book->checkpoints.records[2] = CheckpointRecord{43, 1, 0};
  seekDecoderToCheckpoint(cursor, *book, 2);
  EXPECT_EQ(cursor.reservoir, (book->stream[10] & 1U) << 31);
  EXPECT_EQ(cursor.bitsLeft, 1);

  // Byte 4002 with 5 bits left: word 1000 with 19 bits consumed, decoding resumes at bit 12.
  book->checkpoints.records[3] = CheckpointRecord{4002, 5, 7};
  seekDecoderToCheckpoint(cursor, *book, 3);
  EXPECT_EQ(cursor.bitsLeft, 13);
  EXPECT_EQ(cursorBitPosition(cursor), 1000U * 32 + 19);
  EXPECT_EQ(cursor.onceCounter, 7U);
  EXPECT_EQ(cursor.reservoir, book->stream[1000] << 19);
}

TEST(StreamCursor, EscapesYieldConsecutiveOnceWordsFromTheCheckpointsCounter) {
  const auto book = bookWithBits("01111 01111 0 0011 01111");
  StreamCursor cursor;
  startStream(cursor, *book, 32);
  EXPECT_EQ(decodeNextToken(cursor, *book), (Token{6, 0}));
  EXPECT_EQ(decodeNextToken(cursor, *book), (Token{6, 1}));
  EXPECT_EQ(decodeNextToken(cursor, *book), (Token{0, 3}));
  book->checkpoints.records[4] = CheckpointRecord{1, 1, 40};  // bit 15: the last escape
  seekDecoderToCheckpoint(cursor, *book, 4);
  EXPECT_EQ(decodeNextToken(cursor, *book), (Token{6, 40}));
  EXPECT_EQ(cursor.onceCounter, 41U);
}

TEST(StreamCursor, SixOnesNameNoWordAndTheStreamEndsInZeroBits) {
  auto book = bookWithBits("1111110 101010101010101 10 00011");
  book->stream[1] = 0xFFFFFFFF;  // beyond the stream: must never be read
  StreamCursor cursor;
  startStream(cursor, *book, 32);
  EXPECT_EQ(decodeNextToken(cursor, *book), (Token{noWordClass, 0b101010101010101U}));
  EXPECT_EQ(decodeNextToken(cursor, *book), (Token{1, 3}));
  EXPECT_FALSE(tokenPastStreamEnd(cursor, *book));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(decodeNextToken(cursor, *book), (Token{0, 0}));
  EXPECT_TRUE(tokenPastStreamEnd(cursor, *book));
  book->classBase = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_TRUE(wordText(*book, wordNumberOf(*book, Token{noWordClass, 5})).empty());
}

TEST(StreamCursor, ScanToClassCountsEveryTokenAndSkipsEscapesWithoutCounting) {
  const auto book = bookWithBits("01111 0 0010 1110 00000111 01111 10 00001 1110 11111111");
  StreamCursor cursor;
  startStream(cursor, *book, 32);
  std::uint32_t count = 0;
  EXPECT_EQ(scanToClass(cursor, *book, 3, count), (Token{3, 7}));
  EXPECT_EQ(count, 3U);
  EXPECT_EQ(cursor.onceCounter, 0U);
  EXPECT_EQ(scanToClass(cursor, *book, 0, count), (Token{6, 0}));
  EXPECT_EQ(cursor.onceCounter, 1U);
  EXPECT_EQ(scanToClass(cursor, *book, 3, count), (Token{3, 255}));
  EXPECT_EQ(count, 6U);
  // The cursor stands right after the returned token.
  EXPECT_EQ(cursorBitPosition(cursor), 5U + 5 + 12 + 5 + 7 + 12);
  EXPECT_EQ(scanToClass(cursor, *book, 4, count).wordClass, noWordClass);
}

TEST(FindCheckpoint, ATokenAtACheckpointBelongsToItOnlyWithOneCharRemaining) {
  CheckpointTable table;
  for (unsigned i = 0; i < checkpointCount; ++i) table.tokens[i] = 100 * i;
  table.tokens[checkpointCount] = 99999;
  struct Case {
    std::uint32_t token;
    std::uint8_t chars;
    int expected;
  };
  for (const Case c : {Case{500, 0, 4}, Case{500, 1, 5}, Case{501, 0, 5}, Case{499, 1, 4}, Case{0, 0, -1},
                       Case{0, 1, 0}, Case{3400, 1, 34}, Case{3400, 0, 33}, Case{90000, 0, 34}}) {
    EXPECT_EQ(findCheckpoint(table, c.token, c.chars), c.expected) << c.token << " " << int{c.chars};
  }
  table.tokens[6] = 500;  // two checkpoints at one token: the later one takes it
  EXPECT_EQ(findCheckpoint(table, 500, 1), 6);
  EXPECT_EQ(findCheckpoint(table, 500, 0), 4);
}

TEST(FindEndMarker, SearchesClassSixFromItsSecondWordToItsEnd) {
  auto book = std::make_unique<BookData>();
  const std::vector<std::vector<std::uint8_t>> words{{'a'}, {0xC4}, {'b'}, {0xC4, 0xC4}, {0xC4}};
  std::uint32_t end = 0;
  for (const auto& w : words) {
    std::copy(w.begin(), w.end(), book->words.pool.begin() + end);
    end += static_cast<std::uint32_t>(w.size());
    book->words.wordEnd[++book->words.wordEndCount] = end;
  }
  book->words.wordEndCount = 6;
  book->classBase = {1, 1, 1, 1, 1, 1, 2, 6};  // class 6: words 2 (C4) to 5
  std::uint32_t endMarkerOnce = 0;
  EXPECT_EQ(findEndMarker(*book, endMarkerOnce), 3U);
  EXPECT_EQ(endMarkerOnce, 3U);
  book->classBase[7] = 5;  // word 5 is past the class now
  book->words.wordEndCount = 5;
  std::uint32_t none = 0;
  EXPECT_EQ(findEndMarker(*book, none), 0U);
  EXPECT_EQ(findEndMarker(*book, endMarkerOnce), 3U);  // kept from the first call
}

}  // namespace
}  // namespace txr
