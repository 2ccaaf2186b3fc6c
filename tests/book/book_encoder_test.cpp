// The press refuses content the format cannot express and names each capacity it overruns;
// its token costs match the decoder, and its fragment table makes the texts smaller.
#include "press/encoding/book_encoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "book/book_file_format.h"
#include "platform/little_endian.h"
#include "support/book_content_generator.h"
#include "press/encoding/fragment_table_builder.h"
#include "press/encoding/text_nibble_coding.h"
#include "press/encoding/token_stream_encoder.h"

namespace txr {
namespace {

using press::BookContent;
using press::Bytes;

// Tests the encoder's refusals, its capacity messages, its bit accounting and the gain from its
// fragment table. Refusals are table-driven: each entry damages a copy of content known to encode
// and names a part of the message it expects. The capacity tests start from generated shapes and
// push one amount past its limit. The accounting test runs the real decoder over the encoded
// stream and compares positions token by token, so encoder and decoder cannot drift apart
// unnoticed.
struct Refusal {
  const char* name;
  std::function<void(BookContent&)> apply;
  std::string error;  // a part of the message
};

TEST(BookEncoder, RefusesWhatTheFormatCannotExpress) {
  const BookContent base = testing::randomBookContent(3, testing::smallShape());
  // The undamaged content must encode, or the refusals below would prove nothing about the damage.
  ASSERT_TRUE(press::encodeBook(base).book);
  // The expected amounts depend on the small shape: one push makes 16 words in class 0 only
  // because the shape already fills it with 15. In the picture case, 640 x 200 pixels at half a
  // byte each make the 64000 bytes named.
  const std::vector<Refusal> refusals{
      {"an empty word", [](auto& c) { c.classWords[2][4].clear(); }, "class 2 word 4 is empty"},
      {"a word of 46 bytes", [](auto& c) { c.classWords[1][0] = Bytes(46, 'a'); },
       "class 1 word 0 is longer than 45 bytes"},
      {"a leading underscore", [](auto& c) { c.classWords[3][1] = Bytes{'_', 'a'}; },
       "class 3 word 1 begins with an underscore"},
      {"class 0 with 16 words", [](auto& c) { c.classWords[0].push_back(Bytes{'x'}); },
       "class 0 words: limit 15, amount 16"},
      {"class 1 with 33 words", [](auto& c) { c.classWords[1].resize(33, Bytes{'x'}); },
       "class 1 words: limit 32, amount 33"},
      {"a token past its class", [](auto& c) { c.tokens[3] = Token{4, 30}; }, "token 3 names no word of class 4"},
      {"escapes out of order", [](auto& c) {
         // Only the first once word is changed. It should be number 0, as once words are numbered
         // in the order the text uses them, so the value 2 breaks the sequence at once.
         for (auto& t : c.tokens) {
           if (t.wordClass == onceWordClass) {
             t.value = 2;
             break;
           }
         }
       }, " names class-6 word 2 where the next once word is 0"},
      {"no end code", [](auto& c) { c.classWords[6].back() = Bytes{'e', 'n', 'd'}; },
       "class 6 holds no end code (the word C4) after its first word"},
      {"the end code only as the first once word",
       [](auto& c) {
         // The code C4 moves from the last word to the first. It is still present in the class,
         // but in the one place where it does not count as the end code.
         c.classWords[6].back() = Bytes{'e', 'n', 'd'};
         c.classWords[6].front() = Bytes{0xC4};
       },
       "class 6 holds no end code (the word C4) after its first word"},
      {"the end of the book after the end code", [](auto& c) { ++c.endOfBookToken; },
       "lies after the end code"},
      {"the end of the book at the last checkpoint",
       [](auto& c) { c.endOfBookToken = c.checkpointTokens[checkpointCount - 1]; }, "must lie after the last checkpoint"},
      {"checkpoint 0 after the start", [](auto& c) { c.checkpointTokens[0] = 1; }, "checkpoint 0 must stand at token 0"},
      {"checkpoints descending", [](auto& c) { c.checkpointTokens[7] = c.checkpointTokens[8] + 1; },
       "checkpoint 8 stands before checkpoint 7"},
      {"a picture beyond its planes", [](auto& c) { c.picture = press::PictureImage{640, 200, Bytes(128000, 0)}; },
       "picture planes bytes: limit 32480, amount 64000"},
  };
  for (const Refusal& refusal : refusals) {
    BookContent content = base;
    refusal.apply(content);
    const press::EncodeResult result = press::encodeBook(content);
    // A failed expectation does not stop the loop, so the remaining cases still run; the name
    // tells which one failed.
    EXPECT_FALSE(result.book) << refusal.name;
    EXPECT_NE(result.error.find(refusal.error), std::string::npos) << refusal.name << ": " << result.error;
  }
}

TEST(BookEncoder, NamesEachCapacityOverrunWithItsLimitAndAmount) {
  testing::ContentShape tooManyWords = testing::capacityShape();
  // One word more than the full shape gives 14285 entries against 14284. The text and stream
  // amounts are taken out of the shape so that the word count is the limit reported.
  tooManyWords.classSizes[6] += 1;
  tooManyWords.textBytes = 0;
  tooManyWords.streamBytes = 0;
  tooManyWords.tokenCount = 8000;
  EXPECT_EQ(press::encodeBook(testing::randomBookContent(1, tooManyWords)).error,
            "word-end entries: limit 14284, amount 14285");

  testing::ContentShape tooMuchText = testing::capacityShape();
  tooMuchText.textBytes = wordTextPoolCapacity + 1;
  tooMuchText.streamBytes = 0;
  tooMuchText.tokenCount = 8000;
  EXPECT_EQ(press::encodeBook(testing::randomBookContent(1, tooMuchText)).error,
            "word-text bytes after letter restoration: limit 104512, amount 104513");

  testing::ContentShape tooLongStream = testing::smallShape();
  // The stream consists of four-byte words, so the smallest overrun is one word: 156784 + 4 =
  // 156788.
  tooLongStream.streamBytes = streamBufferCapacity + 4;
  EXPECT_EQ(press::encodeBook(testing::randomBookContent(1, tooLongStream)).error,
            "stream bytes: limit 156784, amount 156788");

  // Random bytes that the alphabet lacks cost three nibbles each and overrun the 16-bit size
  // of the packed texts.
  BookContent content = testing::randomBookContent(1, testing::smallShape());
  std::mt19937 random(1);
  // 2200 words of 45 bytes are 99000 bytes, which alone stay under the text limit of 104512. At
  // three nibbles each they would pack into 148500 bytes, far above 65535, so the packed size is
  // the limit that gives way.
  content.classWords[5].assign(2200, Bytes(45));
  for (auto& word : content.classWords[5]) {
    // The remainder runs from 0 to 46, so the bytes lie between 0xD1 and 0xFF.
    for (auto& byte : word) byte = static_cast<std::uint8_t>(0xD1 + random() % 47);
  }
  const std::string error = press::encodeBook(content).error;
  // A search fixed at position 0 checks that the message begins with this text; the amount after
  // it is left open.
  EXPECT_EQ(error.rfind("packed word-text bytes (TB): limit 65535, amount ", 0), 0U) << error;
}

TEST(BookEncoder, TokenCostsAndCheckpointRecordsMatchTheDecoder) {
  const BookContent content = testing::randomBookContent(8, testing::smallShape());
  const press::EncodeResult encoded = press::encodeBook(content);
  ASSERT_TRUE(encoded.book);
  auto book = std::make_unique<BookData>();
  const press::Bytes& streamFile = encoded.book->streamFile;
  book->streamWordCount = static_cast<std::uint32_t>(streamFile.size() / streamWordBytes);
  // Only the stream is filled in, straight from the encoder's bytes, so the cursor reads exactly
  // what was written.
  for (std::uint32_t w = 0; w < book->streamWordCount; ++w) book->stream[w] = readLe32(&streamFile[w * streamWordBytes]);
  StreamCursor cursor;
  startStream(cursor, *book, 32);
  std::uint64_t bits = 0;
  std::uint32_t once = 0;
  for (const Token token : content.tokens) {
    // The record is built from the costs of the tokens already passed and compared before the next
    // one is decoded. A wrong cost therefore shows at the following token, and the assertion stops
    // there because later positions would be off as well.
    const CheckpointRecord record = press::checkpointRecordAt(bits, static_cast<std::uint16_t>(once));
    ASSERT_EQ(checkpointBitPosition(record), cursorBitPosition(cursor));
    decodeNextToken(cursor, *book);
    bits += press::tokenBitCost(token);
    once += token.wordClass == onceWordClass ? 1 : 0;
  }
}

TEST(FragmentTable, TheChosenTableSpellsTheTextsInFewerNibbles) {
  const BookContent content = testing::randomBookContent(5, testing::smallShape());
  Bytes texts;
  for (const auto& words : content.classWords) {
    for (const Bytes& word : words) texts.insert(texts.end(), word.begin(), word.end());
  }
  const auto fragments = press::chooseFragments(texts);
  // A nearly empty table would make the comparison below meaningless.
  ASSERT_GT(fragments.size(), 10U);
  const auto withTable = press::spellTexts(texts, fragments);
  // Without a table only the bytes the alphabet has can be spelt; compare on those.
  std::uint64_t spelledAlone = 0;
  for (const std::uint8_t byte : texts) spelledAlone += press::literalCost(byte);
  // Cross-multiplying keeps the comparison in whole numbers: the table must save more than a
  // fifth. For 1000 nibbles spelt alone, 799 pass and 800 fail.
  EXPECT_LT(press::rawNibbleCount(withTable) * 10, spelledAlone * 8);
}

}  // namespace
}  // namespace txr
