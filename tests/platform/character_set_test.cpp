// The character set against code page 437 as the C library's converter knows it: every one
// of the 256 codes to its character, and every character back to its code.
#include "platform/character_set.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <cstring>
#include <map>

namespace txr {
namespace {

// The character of a code in code page 437, as iconv converts it.
char32_t codePage437(std::uint8_t code) {
  const iconv_t converter = iconv_open("UTF-32LE", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0xFFFFFFFF;
  char in = static_cast<char>(code);
  std::array<char, 4> out{};
  char* inAt = &in;
  char* outAt = out.data();
  std::size_t inLeft = 1;
  std::size_t outLeft = out.size();
  const std::size_t converted = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
  iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1)) return 0xFFFFFFFF;
  std::uint32_t character = 0;
  std::memcpy(&character, out.data(), 4);
  return static_cast<char32_t>(character);
}

// Where the reader's codes are not the converter's: the screen's glyphs of the control codes
// (and a blank for code 0), and the book's own characters.
const std::map<std::uint8_t, char32_t> ownCharacters{
    {0x00, U' '},      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x03, U'\u2665'}, {0x04, U'\u2666'},
    {0x05, U'\u2663'}, {0x06, U'\u2660'}, {0x07, U'\u2022'}, {0x08, U'\u25D8'}, {0x09, U'\u25CB'},
    {0x0A, U'\u25D9'}, {0x0B, U'\u2642'}, {0x0C, U'\u2640'}, {0x0D, U'\u266A'}, {0x0E, U'\u266B'},
    {0x0F, U'\u263C'}, {0x10, U'\u25BA'}, {0x11, U'\u25C4'}, {0x12, U'\u2195'}, {0x13, U'\u203C'},
    {0x14, U'\u00B6'}, {0x15, U'\u00A7'}, {0x16, U'\u25AC'}, {0x17, U'\u21A8'}, {0x18, U'\u2191'},
    {0x19, U'\u2193'}, {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x1C, U'\u221F'}, {0x1D, U'\u2194'},
    {0x1E, U'\u25B2'}, {0x1F, U'\u25BC'}, {0x7F, U'\u2302'},
    {0x9D, U'\u00CA'},  // E with circumflex, for the yen sign
    {0xA9, U'\u201C'},  // the opening and closing double quotation marks
    {0xAA, U'\u201D'},
    {0xC5, U'\u2500'},  // the dash's second cell, drawn as the rule's line
    {0xDD, U'\u2013'},  // the en dash, and three accented capitals, for the half blocks
    {0xDE, U'\u00D4'},
    {0xDF, U'\u00C0'},
    {0xE0, U'\u00C8'},  // for alpha
};

TEST(CharacterSet, EveryCodeIsCodePage437OrTheBooksOwnCharacter) {
  for (unsigned code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const auto own = ownCharacters.find(byte);
    const char32_t expected = own != ownCharacters.end() ? own->second : codePage437(byte);
    EXPECT_EQ(static_cast<std::uint32_t>(unicodeOfCode(byte)), static_cast<std::uint32_t>(expected)) << std::hex << code;
  }
}

TEST(CharacterSet, EveryCharacterGoesBackToItsCodeAndSharedOnesToTheFirst) {
  // Code 0 shows the blank and the dash's second cell the rule's line; their characters
  // belong to the space and to the rule cell 0xC4.
  const std::map<std::uint8_t, std::uint8_t> sharedWith{{0x00, 0x20}, {0xC5, 0xC4}};
  for (unsigned code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const auto shared = sharedWith.find(byte);
    const std::uint8_t expected = shared != sharedWith.end() ? shared->second : byte;
    EXPECT_EQ(codeOfUnicode(unicodeOfCode(byte)), std::optional<std::uint8_t>{expected}) << std::hex << code;
  }
  // What the book's own characters replaced, the control characters, and a character far
  // outside the set have no code.
  for (const char32_t character : {U'\u00A5', U'\u2310', U'\u00AC', U'\u253C', U'\u258C', U'\u2590', U'\u2580',
                                   U'\u03B1', U'\u0000', U'\u001B', U'\u007F', U'\u4E00'}) {
    EXPECT_FALSE(codeOfUnicode(character).has_value()) << std::hex << static_cast<std::uint32_t>(character);
  }
}

}  // namespace
}  // namespace txr
