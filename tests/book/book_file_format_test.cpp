// The book files' layout: a pressed book file splits into the sections the encoder wrote and
// joins back byte for byte, a file shorter than its size fields is refused at every length,
// and the picture header's fields stand where the format puts them.
#include "book/book_file_format.h"

#include <gtest/gtest.h>

#include <numeric>

#include "support/book_content_generator.h"

namespace txr {
namespace {

using press::Bytes;

TEST(BookFileFormat, APressedBookFileSplitsIntoItsSectionsAndJoinsBack) {
  const press::EncodedBook encoded = *press::encodeBook(testing::randomBookContent(5, testing::smallShape())).book;
  Bytes file = encoded.bookFile;
  file.insert(file.end(), {0xEE, 0xEF});
  const std::optional<BookFileSections> sections = splitBookFile(file);
  ASSERT_TRUE(sections);
  EXPECT_EQ(sections->font.size(), encoded.sizes.fontBytes);
  EXPECT_EQ(sections->classCount, wordClassCount);
  EXPECT_EQ(sections->classBase.size(), wordClassCount);
  EXPECT_EQ(sections->header.wordEndCount, encoded.sizes.wordEndCount);
  EXPECT_EQ(sections->lengths.size(), encoded.sizes.lengthBytes);
  EXPECT_EQ(sections->textSizes.fragmentBytes, encoded.sizes.fragmentBytes);
  EXPECT_EQ(sections->texts.size(), encoded.sizes.textBytes);
  EXPECT_EQ(sections->trailing, (Bytes{0xEE, 0xEF}));
  // W, LB, 35 checkpoint records of 7 bytes and 36 tokens of 4, read by the loader in one piece.
  EXPECT_EQ(wordListHeaderBytes, 393U);
  const std::size_t layout = 4 * sizeFieldBytes + classBaseBytes * wordClassCount + wordListHeaderBytes;
  EXPECT_EQ(file.size(), layout + encoded.sizes.fontBytes + encoded.sizes.lengthBytes + encoded.sizes.fragmentBytes +
                             encoded.sizes.textBytes + 2);
  EXPECT_EQ(joinBookFile(*sections), file);
}

TEST(BookFileFormat, AFileShorterThanItsSizeFieldsSayIsRefusedWhereverItIsCut) {
  const Bytes file = press::encodeBook(testing::randomBookContent(6, testing::smallShape())).book->bookFile;
  for (std::size_t length = 0; length < file.size(); ++length) {
    EXPECT_FALSE(splitBookFile(std::span(file).first(length))) << "cut at " << length;
  }
}

TEST(BookFileFormat, PictureHeaderFieldsAreLittleEndianInTheirPlaces) {
  PictureHeader header{641, 200, {}, 0x01020304};
  std::iota(header.codeValues.begin(), header.codeValues.end(), std::uint8_t{10});
  Bytes bytes;
  appendPictureHeader(bytes, header);
  ASSERT_EQ(bytes.size(), 34U);
  EXPECT_EQ((Bytes(bytes.begin(), bytes.begin() + 5)), (Bytes{0x81, 0x02, 0xC8, 0x00, 10}));
  EXPECT_EQ(bytes[29], 35);
  EXPECT_EQ((Bytes(bytes.begin() + 30, bytes.end())), (Bytes{0x04, 0x03, 0x02, 0x01}));
  const PictureHeader back = readPictureHeader(std::span<const std::uint8_t, pictureHeaderBytes>(bytes.data(), 34));
  EXPECT_EQ(back.width, header.width);
  EXPECT_EQ(back.height, header.height);
  EXPECT_EQ(back.codeValues, header.codeValues);
  EXPECT_EQ(back.runMask, header.runMask);
}

}  // namespace
}  // namespace txr
