// The built-in 8 x 16 font against Unifont, which the build generates it from: every code has
// exactly the glyph of its character there, and the blank codes stay blank.
#include "platform/video_bios.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <string>

#include "platform/character_set.h"

namespace txr {
namespace {

using Glyph = std::array<std::uint8_t, 16>;

// The 8-pixel-wide glyphs of the Unifont hex file (lines "CODEPOINT:32 HEX DIGITS").
std::map<char32_t, Glyph> unifontGlyphs() {
  std::map<char32_t, Glyph> glyphs;
  std::ifstream file(TXR_UNIFONT);
  for (std::string line; std::getline(file, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || line.size() != colon + 33) continue;
    Glyph glyph{};
    for (std::size_t row = 0; row < 16; ++row) {
      glyph[row] = static_cast<std::uint8_t>(std::stoul(line.substr(colon + 1 + 2 * row, 2), nullptr, 16));
    }
    glyphs[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = glyph;
  }
  return glyphs;
}

TEST(RomFont, EveryCodeHasItsCharactersUnifontGlyph) {
  const std::map<char32_t, Glyph> unifont = unifontGlyphs();
  ASSERT_FALSE(unifont.empty()) << "cannot read " << TXR_UNIFONT;
  const auto rom = romFontTable(RomFontTable::Font8x16);
  ASSERT_EQ(rom.size(), 256U * 16U);
  for (unsigned code = 0; code < 256; ++code) {
    const char32_t character = unicodeOfCode(static_cast<std::uint8_t>(code));
    const auto found = unifont.find(character);
    ASSERT_NE(found, unifont.end()) << "Unifont has no narrow glyph for code " << std::hex << code;
    // The space, code 0 and the no-break space are blank whatever the font draws there.
    const bool blank = character == U' ' || character == U'\u00A0';
    const Glyph expected = blank ? Glyph{} : found->second;
    for (unsigned row = 0; row < 16; ++row) {
      EXPECT_EQ(rom[code * 16 + row], expected[row]) << "code " << std::hex << code << ", row " << std::dec << row;
    }
  }
}

TEST(RomFont, TheNineDotAlternateTableIsEmpty) {
  EXPECT_EQ(romFontTable(RomFontTable::Alternate9Dot).front(), 0);
}

}  // namespace
}  // namespace txr
