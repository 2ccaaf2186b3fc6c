// Title pictures from files: PGM in both forms and PNG, reduced to 16 greys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "press/picture/picture_file.h"
#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

// Feeds small pictures, mostly written out as bytes in the test, to the readers and checks the
// greys that come back, from 0 for black to 15 for white. A reader gives an empty result and fills
// the error string on failure, so each success is asserted before the picture is used.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PictureFile, ReadsPlainAndBinaryPgmScaledTo16Greys) {
  std::string error;
  const auto plain = readPgm(bytesOf("P2\n# a comment\n3 2\n255\n0 128 255\n17 34 240\n"), error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->width, 3);
  EXPECT_EQ(plain->height, 2);
  // Each value is scaled by 15 / 255 and rounded to the nearest: 128 gives 7.53 and so 8, and 240
  // gives 14.1 and so 14.
  EXPECT_EQ(plain->pixels, (std::vector<std::uint8_t>{0, 8, 15, 1, 2, 14}));
  std::string binary = "P5\n2 1\n15\n";
  // Appended as single characters, because a zero byte inside the literal would end the string
  // there.
  binary += '\x00';
  binary += '\x0F';
  const auto packed = readPgm(bytesOf(binary), error);
  ASSERT_TRUE(packed) << error;
  EXPECT_EQ(packed->pixels, (std::vector<std::uint8_t>{0, 15}));
}

TEST(PictureFile, WritesPgmThatReadsBackTheSame) {
  const PictureImage image{4, 2, {0, 5, 10, 15, 15, 10, 5, 0}};
  std::string error;
  const auto back = readPgm(writePgm(image), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->pixels, image.pixels);
}

TEST(PictureFile, RefusesWhatIsNoPicture) {
  std::string error;
  // Four pixels are announced and one byte follows.
  EXPECT_FALSE(readPgm(bytesOf("P5\n2 2\n255\n\x01"), error));
  EXPECT_EQ(error, "the PGM ends before its last pixel");
  EXPECT_FALSE(readPgm(bytesOf("GIF89a"), error));
  // A largest value of 0 leaves no scale to convert by.
  EXPECT_FALSE(readPgm(bytesOf("P2\n1 1\n0\n0\n"), error));
  EXPECT_FALSE(readPicture("/nonexistent/picture.pgm", error));
}

TEST(PictureFile, ReadsPng) {
  // A 2 x 1 grey PNG: black and white.
  const unsigned char png[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0xD1, 0x49, 0x20, 0x56, 0x00, 0x00, 0x00,
      0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x60, 0xF8, 0x0F, 0x00, 0x01, 0x02, 0x01, 0x00, 0xD1, 0x1A,
      0xCB, 0x8F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  TemporaryFolder folder;
  writeTextFile(folder.file("p.png"), std::string(reinterpret_cast<const char*>(png), sizeof png));
  std::string error;
  const auto image = readPicture(folder.file("p.png"), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{0, 15}));
}

}  // namespace
}  // namespace txr::press::testing
