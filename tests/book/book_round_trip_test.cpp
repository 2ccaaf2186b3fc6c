// Books written by the press and read by the loader give back the same words, tokens,
// checkpoints, font and picture, up to every capacity of the format.
#include <gtest/gtest.h>

#include <memory>

#include "book/screen_font.h"
#include "support/book_content_generator.h"
#include "support/loader_machine.h"
#include "picture_pixels.h"

namespace txr {
namespace {

using testing::LoaderMachine;

using testing::pixelAt;

// Compares a loaded book with the content it was pressed from, and the font in the video hardware
// with the pressed glyphs. expectRoundTrip encodes the content, loads it into a fresh machine and
// hands both sides to expectSameBook, which goes through words, tokens, checkpoints, font and
// picture in turn. The two tests feed it random small books and one book that fills the format's
// limits.
void expectSameBook(const press::BookContent& content, const BookData& book, const VideoHardware& video) {
  for (unsigned c = 0; c < wordClassCount; ++c) {
    // Classes lie one after another, so a class ends where the next base begins; the last class
    // needs the extra entry after it.
    ASSERT_EQ(book.classBase[c + 1] - book.classBase[c], content.classWords[c].size()) << "class " << c;
    for (std::uint32_t v = 0; v < content.classWords[c].size(); ++v) {
      const auto text = wordText(book, wordNumberOf(book, Token{static_cast<std::uint8_t>(c), v}));
      ASSERT_EQ(std::vector<std::uint8_t>(text.begin(), text.end()), content.classWords[c][v])
          << "class " << c << " value " << v;
    }
  }
  StreamCursor cursor;
  startStream(cursor, book, 32);
  for (std::size_t t = 0; t < content.tokens.size(); ++t) {
    ASSERT_EQ(decodeNextToken(cursor, book), content.tokens[t]) << "token " << t;
  }
  for (unsigned i = 0; i < checkpointCount; ++i) {
    ASSERT_EQ(book.checkpoints.tokens[i], content.checkpointTokens[i]);
    // The cursor comes from an earlier run to the end of the tokens, so the seek has to set all of
    // its state anew.
    seekDecoderToCheckpoint(cursor, book, i);
    // Decodes to the last token and not just to the next checkpoint, so that a wrong once counter
    // shows even if it matters much later.
    for (std::size_t t = content.checkpointTokens[i]; t < content.tokens.size(); ++t) {
      ASSERT_EQ(decodeNextToken(cursor, book), content.tokens[t]) << "checkpoint " << i << ", token " << t;
    }
  }
  // The entry after the last checkpoint holds the end of the book.
  EXPECT_EQ(book.checkpoints.tokens[checkpointCount], content.endOfBookToken);
  std::size_t glyphByte = 0;
  for (const FontRange range : fontRangeList) {
    // Glyphs take 16 bytes each and are placed by character code, so code 65 fills bytes 1040 to
    // 1055. The pressed glyphs are packed range after range without gaps, hence the separate
    // running index.
    for (unsigned i = range.firstCode * 16U; i < (range.lastCode + 1U) * 16U; ++i) {
      ASSERT_EQ(video.font[i], content.fontGlyphs[glyphByte++]);
    }
  }
  ASSERT_EQ(book.picture.present, content.picture.has_value());
  if (content.picture) {
    const press::PictureImage& image = *content.picture;
    ASSERT_EQ(book.picture.width, image.width);
    ASSERT_EQ(book.picture.height, image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) {
      for (std::uint32_t x = 0; x < image.width; ++x) {
        ASSERT_EQ(pixelAt(book.picture, x, y), image.pixels[y * image.width + x]) << x << ", " << y;
      }
    }
  }
}

void expectRoundTrip(const press::BookContent& content) {
  const press::EncodeResult encoded = press::encodeBook(content);
  ASSERT_TRUE(encoded.book) << encoded.error;
  LoaderMachine machine;
  machine.addBook(*encoded.book);
  auto book = std::make_unique<BookData>();
  StreamCursor cursor;
  ASSERT_EQ(machine.load(*book, cursor), LoadFailure::None);
  EXPECT_EQ(machine.video.cursorShape.hidden(), true);
  expectSameBook(content, *book, machine.video);
}

TEST(BookRoundTrip, RandomSmallBooksLoadAsWritten) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    expectRoundTrip(testing::randomBookContent(seed, testing::smallShape()));
  }
}

TEST(BookRoundTrip, ABookAtEveryCapacityLoadsAsWritten) {
  const press::BookContent content = testing::randomBookContent(7, testing::capacityShape());
  const press::EncodeResult encoded = press::encodeBook(content);
  ASSERT_TRUE(encoded.book) << encoded.error;
  // The sizes are checked first, because a book that fell short of the limits would pass the round
  // trip without testing them.
  EXPECT_EQ(encoded.book->sizes.wordEndCount, wordEndCapacity);
  EXPECT_EQ(encoded.book->sizes.restoredTextBytes, wordTextPoolCapacity);
  EXPECT_EQ(encoded.book->sizes.streamBytes, streamBufferCapacity);
  expectRoundTrip(content);
}

}  // namespace
}  // namespace txr
