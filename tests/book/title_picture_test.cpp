// The title picture: pixel codes, runs, colour steps, the last column of a width that is not
// a multiple of 8, headers outside the format, and the press's choice of codes.
#include "book/title_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "book/book_file_format.h"
#include "picture_pixels.h"
#include "press/encoding/picture_encoder.h"

namespace txr {
namespace {

using testing::pixelAt;

// Codes 0, 1, 2: steps of 3, 15 and 1; codes 3, 4, 5: runs of 1, 5 and 0.
PictureHeader testHeader(std::uint16_t width, std::uint16_t height) {
  PictureHeader header;
  header.width = width;
  header.height = height;
  header.codeValues = {3, 15, 1, 1, 5, 0};
  // Bit i of the mask makes code i a run, so bits 3 to 5 turn the last three values into run
  // lengths.
  header.runMask = 0b111000;
  return header;
}

TEST(TitlePicture, StepsWrapAndRunsGiveTheirValueInPixelsWithZeroAndOneGivingOne) {
  // step 3, step 15 (3 -> 2), run 1, run 5, run 0, step 1: 2 bits, 2 bits, 5, 5, 5 and 2.
  // Bits: 00 01 11000 11001 11010 10, then zero bits, which are steps of 3.
  const std::array<std::uint8_t, 4> packed{0b00011100, 0b01100111, 0b01010000, 0};
  // The planes live on the heap, as the object is large for a test's stack.
  auto picture = std::make_unique<TitlePicture>();
  ASSERT_TRUE(decodePicture(testHeader(16, 1), packed, *picture));
  // The codes up to the final step of 1 use 21 bits and give ten pixels: 3, then eight 2s (one
  // from the step, 1 + 5 + 1 from the runs), then 3. The six steps of 3 left need 12 bits but only
  // 11 remain, so the last pixel also checks that bits past the data read as zero.
  const std::vector<std::uint8_t> expected{3, 2, 2, 2, 2, 2, 2, 2, 2, 3, 6, 9, 12, 15, 2, 5};
  for (std::uint32_t x = 0; x < 16; ++x) EXPECT_EQ(pixelAt(*picture, x, 0), expected[x]) << x;
}

TEST(TitlePicture, TheLastColumnOfA637PixelRowDecodesFivePixels) {
  // 400 bytes hold 1,600 two-bit codes, enough for the 1,274 pixels of both rows.
  const std::vector<std::uint8_t> packed(400, 0b10101010);  // steps of 1, from row to row
  auto picture = std::make_unique<TitlePicture>();
  ASSERT_TRUE(decodePicture(testHeader(637, 2), packed, *picture));
  EXPECT_EQ(picture->bytesPerRow, 80);
  // Pixel x of the first row has had x + 1 steps of 1, so pixel 636 is 13. The row's 80th byte
  // covers pixels 632 to 639, and the three beyond the width must stay 0.
  EXPECT_EQ(pixelAt(*picture, 636, 0), 636 % 16 + 1);
  for (std::uint32_t x = 637; x < 640; ++x) EXPECT_EQ(pixelAt(*picture, x, 0), 0);
  EXPECT_EQ(pixelAt(*picture, 0, 1), 637 % 16 + 1);  // the decoder runs on into the next row
}

TEST(TitlePicture, HeadersOutsideTheFormatAreNoPicture) {
  auto picture = std::make_unique<TitlePicture>();
  // Width 0 and width 641 fail on the width. 16 x 480 would need only 3,840 plane bytes, so it
  // fails on the height itself. 640 x 102 needs 80 * 4 * 102 = 32,640 bytes, more than the planes
  // hold.
  for (const auto& [width, height] : {std::pair{0, 10}, std::pair{641, 10}, std::pair{16, 480}, std::pair{640, 102}}) {
    EXPECT_FALSE(decodePicture(testHeader(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)), {},
                               *picture))
        << width << " x " << height;
    EXPECT_FALSE(picture->present);
  }
  // One row fewer needs 32,320 bytes and fits. Empty packed data is no error, because the missing
  // bits read as zeros.
  EXPECT_TRUE(decodePicture(testHeader(640, 101), {}, *picture));
}

// Each pixel draws a new colour with a chance of one in changeOdds, which must not be 0. Odds of 1
// give noise, and large odds give long runs that go on from row to row.
press::PictureImage randomImage(std::mt19937& random, std::uint16_t width, std::uint16_t height, unsigned changeOdds) {
  press::PictureImage image{width, height, {}};
  std::uint8_t grey = 0;
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
    if (random() % changeOdds == 0) grey = static_cast<std::uint8_t>(random() % 16);
    image.pixels.push_back(grey);
  }
  return image;
}

TEST(PictureEncoder, PicturesComeBackPixelForPixel) {
  std::mt19937 random(9);
  // A braced list is evaluated from left to right, so the shared generator makes the same images
  // each time. They cover widths that are not multiples of 8, noise, a single colour throughout,
  // and a tall picture with long runs.
  for (const auto& image : {randomImage(random, 13, 7, 3), randomImage(random, 637, 50, 40),
                            randomImage(random, 203, 60, 1), press::PictureImage{300, 100, std::vector<std::uint8_t>(30000, 0)},
                            randomImage(random, 80, 400, 500)}) {
    const press::PictureEncoding encoded = press::encodePicture(image);
    // A refused picture must stop the test here, since first() below needs a file at least as long
    // as the header.
    ASSERT_EQ(encoded.error, "");
    const std::span<const std::uint8_t> file(encoded.file);
    const PictureHeader header = readPictureHeader(file.first<pictureHeaderBytes>());
    EXPECT_EQ(header.width, image.width);
    EXPECT_EQ(header.height, image.height);
    auto picture = std::make_unique<TitlePicture>();
    ASSERT_TRUE(decodePicture(header, file.subspan(pictureHeaderBytes), *picture));
    for (std::uint32_t y = 0; y < image.height; ++y) {
      for (std::uint32_t x = 0; x < image.width; ++x) {
        ASSERT_EQ(pixelAt(*picture, x, y), image.pixels[y * image.width + x]) << image.width << ": " << x << ", " << y;
      }
    }
  }
}

TEST(PictureEncoder, ChosenCodesBeatAPlainFourBitsAPixel) {
  std::mt19937 random(4);
  const press::PictureImage image = randomImage(random, 320, 100, 8);
  // Four bits a pixel would take 16,000 bytes, and the chosen codes must stay under a third of
  // that, 5,333.
  EXPECT_LT(press::encodePicture(image).packedBytes, image.pixels.size() / 2 / 3);
}

TEST(PictureEncoder, PicturesBeyondThePlanesOrThePackedBytesAreRefused) {
  std::mt19937 random(2);
  EXPECT_EQ(press::encodePicture(randomImage(random, 640, 102, 4)).error,
            "picture planes bytes: limit 32480, amount 32640");
  // This size fits the planes, but noise in 16 colours needs about four bits a pixel, some 32,000
  // bytes. Only the start of the message is compared, as the amount depends on the codes chosen.
  const std::string noisy = press::encodePicture(randomImage(random, 640, 101, 1)).error;
  EXPECT_EQ(noisy.rfind("packed picture bytes: limit 20833, amount ", 0), 0U) << noisy;
}

}  // namespace
}  // namespace txr
