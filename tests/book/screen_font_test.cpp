// The screen font: the BIOS table under the book's glyphs, the run-length codes, runs across
// the ends of ranges, and the press's coding of any glyph bytes.
#include "book/screen_font.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/video_bios.h"
#include "press/encoding/font_encoder.h"

namespace txr {
namespace {

using Font = std::array<std::uint8_t, fontBytes>;

// The array starts as zeros, so any BIOS shape a test finds in the result was put there by
// buildScreenFont.
Font fontOf(const std::vector<std::uint8_t>& codes) {
  Font font{};
  buildScreenFont(codes, font);
  return font;
}

// The caller must keep first + count within fontBytes, since nothing here checks it.
std::vector<std::uint8_t> fontBytesFrom(const Font& font, std::size_t first, std::size_t count) {
  return std::vector<std::uint8_t>(font.begin() + static_cast<std::ptrdiff_t>(first),
                                   font.begin() + static_cast<std::ptrdiff_t>(first + count));
}

TEST(ScreenFont, RunLengthCodesFillTheFirstRangeFromItsStart) {
  struct Case {
    std::vector<std::uint8_t> codes;
    std::vector<std::uint8_t> glyphBytes;
  };
  // The rows show the codes at work: 0x55 stands for 7 zeros, 0x90 repeats the byte after it 3
  // times, 0x93 6 times and 0x9E 17 times. 0x9F takes the next byte as it is, which is how 0x55
  // and 0x9F themselves get into a glyph.
  for (const Case& c : std::vector<Case>{
           {{0x9F, 0x55, 0x11}, {0x55, 0x11}},
           {{0x55, 0x11}, {0, 0, 0, 0, 0, 0, 0, 0x11}},
           {{0x93, 0x00, 0x11}, {0, 0, 0, 0, 0, 0, 0x11}},
           {{0x90, 0xAB, 0x11}, {0xAB, 0xAB, 0xAB, 0x11}},
           {{0x9F, 0x9F, 0x9E, 0x7E}, {0x9F, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E,
                                       0x7E, 0x7E, 0x7E, 0x7E, 0x7E}},
       }) {
    EXPECT_EQ(fontBytesFrom(fontOf(c.codes), 0, c.glyphBytes.size()), c.glyphBytes);
  }
}

TEST(ScreenFont, ARunCrossingARangeEndGoesOnInTheNextRange) {
  // 159 bytes of 0x11, then a zero run of 6: one zero ends glyph 9, five start glyph 15.
  std::vector<std::uint8_t> codes;
  // Nine runs of 17 make 153 bytes and the 0x93 run below adds 6. The first range holds ten
  // glyphs, 160 bytes, so one byte of it is left for the zero run.
  for (int i = 0; i < 9; ++i) codes.insert(codes.end(), {0x9E, 0x11});
  codes.insert(codes.end(), {0x93, 0x11, 0x54, 0x22});
  const Font font = fontOf(codes);
  EXPECT_EQ(font[158], 0x11);
  EXPECT_EQ(font[9 * 16 + 15], 0);
  EXPECT_EQ(fontBytesFrom(font, 15 * 16, 6), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0x22}));
  // Codes 10 to 14 keep the BIOS shapes.
  const auto rom = romFontTable(RomFontTable::Font8x16);
  EXPECT_EQ(fontBytesFrom(font, 160, 80), std::vector<std::uint8_t>(rom.begin() + 160, rom.begin() + 240));
}

TEST(ScreenFont, BytesBeyondTheLastRangeAndOperandsPastTheDataAreDropped) {
  std::vector<std::uint8_t> codes;
  for (int i = 0; i < 100; ++i) codes.insert(codes.end(), {0x9E, 0x77});  // 1,700 bytes
  codes.push_back(0x95);                                                   // no operand follows
  const Font font = fontOf(codes);
  const auto rom = romFontTable(RomFontTable::Font8x16);
  // Glyph 207 is the last one the codes reach. From glyph 208 on the BIOS shapes must stand,
  // although there were bytes left over.
  EXPECT_EQ(font[207 * 16 + 15], 0x77);
  EXPECT_EQ(fontBytesFrom(font, 208 * 16, fontBytes - 208 * 16), std::vector<std::uint8_t>(rom.begin() + 208 * 16, rom.end()));
  // A lone 0x9F has no byte to take, so it writes nothing and glyph 0 keeps its BIOS shape.
  EXPECT_EQ(fontBytesFrom(fontOf({0x9F}), 0, 16), std::vector<std::uint8_t>(rom.begin(), rom.begin() + 16));
}

TEST(FontEncoder, AnyGlyphBytesComeBackThroughTheRanges) {
  // The fixed seed gives the same glyphs on every run, so a failing trial can be repeated.
  std::mt19937 random(5);
  for (int trial = 0; trial < 20; ++trial) {
    std::array<std::uint8_t, fontRangeGlyphBytes> glyphs = press::defaultBookGlyphs();
    // Runs of zeros and of code-like bytes, across glyph and range ends.
    for (int i = 0; i < 60; ++i) {
      const std::size_t start = random() % glyphs.size();
      // A run of up to 40 bytes is longer than the 17 that 0x9E covers, so the encoder has to
      // split some.
      const std::size_t length = 1 + random() % 40;
      const std::uint8_t byte = std::array<std::uint8_t, 6>{0, 0x50, 0x5F, 0x90, 0x9F, 0xFF}[random() % 6];
      for (std::size_t j = start; j < std::min(glyphs.size(), start + length); ++j) glyphs[j] = byte;
    }
    const Font font = fontOf(press::encodeFontRuns(glyphs));
    // The encoder's input packs the ranges end to end, while the font has other glyphs between
    // them: next counts through the packed bytes as i jumps from range to range.
    std::size_t next = 0;
    for (const FontRange range : fontRangeList) {
      for (unsigned i = range.firstCode * 16U; i < (range.lastCode + 1U) * 16U; ++i) {
        ASSERT_EQ(font[i], glyphs[next++]) << trial << " at font byte " << i;
      }
    }
  }
}

TEST(ScreenFont, ReloadLoadsTheKeptFontAndHidesTheCursor) {
  auto book = std::make_unique<BookData>();
  // No BIOS font has the same value in every byte, so a match shows that the book's own font was
  // loaded.
  book->font.fill(0x3C);
  VideoHardware video;
  setVideoMode(video, VideoMode::Text80x25);
  reloadScreenFont(video, *book);
  EXPECT_EQ(video.font, book->font);
  EXPECT_TRUE(video.cursorShape.hidden());
}

}  // namespace
}  // namespace txr
