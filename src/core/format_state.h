// The formatting state carried through the text, the line-start records that let the layout
// begin again at any line, and the screen cell with the attributes of the colour roles.
#pragma once

#include <cstdint>

namespace txr {

using ScreenCell = std::uint16_t;  // character in the low byte, attribute in the high byte
using FormatState = std::uint16_t; // lineFlags in the low byte, styleBits in the high byte

namespace line_flags {
inline constexpr FormatState SentenceStart = 0x0080;
inline constexpr FormatState CaseMark = 0x0040;
inline constexpr FormatState AllCaps = 0x0020;
inline constexpr FormatState CentreLine = 0x0010;
inline constexpr FormatState RightAlignLine = 0x0004;
inline constexpr FormatState ContinuationLine = 0x0001;
}  // namespace line_flags

namespace style_bits {
inline constexpr FormatState ItalicsStyle = 0x1000;
inline constexpr FormatState QuotationStyle = 0x0800;
inline constexpr FormatState PoetryStyle = 0x0400;
inline constexpr FormatState NoteStyle = 0x0200;
}  // namespace style_bits

// The state a stream seek starts from: a sentence begins, no style is on.
inline constexpr FormatState seekFormatState = line_flags::SentenceStart;

namespace attributes {
inline constexpr std::uint8_t Text = 0x79;
inline constexpr std::uint8_t Italics = 0x78;
inline constexpr std::uint8_t Poetry = 0x7A;
inline constexpr std::uint8_t Quotations = 0x7B;
inline constexpr std::uint8_t Notes = 0x7C;
inline constexpr std::uint8_t NoteLabel = 0x7F;
inline constexpr std::uint8_t Marker = 0x53;  // "<Note>" and the word found by a search
inline constexpr std::uint8_t BookmarkMark = 0x60;
}  // namespace attributes

inline constexpr ScreenCell makeCell(std::uint8_t character, std::uint8_t attribute) {
  return static_cast<ScreenCell>(character | (attribute << 8));
}
inline constexpr ScreenCell blankCell = makeCell(' ', attributes::Text);
inline constexpr std::uint8_t cellCharacter(ScreenCell cell) { return static_cast<std::uint8_t>(cell & 0xFF); }

// Where a line begins: the token it begins in, how many of that token's bytes remain from
// the line's first byte (0 = the line begins after the token), and the state in force there.
struct LineStart {
  std::uint32_t tokenNumber = 0;
  std::uint8_t charsRemaining = 0;
  FormatState formatState = seekFormatState;
  bool operator==(const LineStart&) const = default;
};

// Whether `later` begins after `earlier` in the book.
inline bool isAfter(const LineStart& later, const LineStart& earlier) {
  return later.tokenNumber > earlier.tokenNumber ||
         (later.tokenNumber == earlier.tokenNumber && later.charsRemaining < earlier.charsRemaining);
}

}  // namespace txr
