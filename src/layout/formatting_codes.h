// What each byte of a word text means to the layout: word or mark, where a line may not
// break, the attribute of the styles in force, and the capitalisation of a word.
#pragma once

#include <cstdint>

#include "core/format_state.h"

namespace txr {

namespace codes {
inline constexpr std::uint8_t Italics = 0xC0;
inline constexpr std::uint8_t ResetFormat = 0xC1;
inline constexpr std::uint8_t CaseMark = 0xC3;
inline constexpr std::uint8_t EndOfBook = 0xC4;
inline constexpr std::uint8_t Dash = 0xC5;
inline constexpr std::uint8_t Rule = 0xC6;
inline constexpr std::uint8_t CentreLine = 0xC7;
inline constexpr std::uint8_t StarLine = 0xC8;
inline constexpr std::uint8_t RightAlign = 0xC9;
inline constexpr std::uint8_t Poetry = 0xCA;
inline constexpr std::uint8_t Note = 0xCC;
inline constexpr std::uint8_t Quotation = 0xCD;
inline constexpr std::uint8_t AllCaps = 0xCE;
inline constexpr std::uint8_t FourSpaces = 0xD0;
inline constexpr std::uint8_t ParagraphBreak = '~';
inline constexpr std::uint8_t LineBreak = '|';
inline constexpr std::uint8_t OpeningQuote = 0xA9;
inline constexpr std::uint8_t ClosingQuote = 0xAA;
}  // namespace codes

// True when a token beginning with this byte is a word (lower-case letters included).
bool isWordLike(std::uint8_t byte);
// True for the bytes before which a line may not break after a dash.
bool isNoBreakBefore(std::uint8_t byte);
// The attribute of the highest style bit that is on.
std::uint8_t attributeForStyles(FormatState formatState);

// What a mark-string byte does to the formatting state alone (nothing placed).
FormatState markStateEffect(FormatState formatState, std::uint8_t byte);

// The byte a word's first or later character shows as, given the state before the word.
struct Capitalisation {
  bool invertFirst = false;   // swap the case of a first letter A..Z / a..z
  bool lowerAll = false;      // all capitals: every byte from 0x61 up lowered by 0x20
  FormatState flagsCleared = 0;
};
Capitalisation capitalisationFor(FormatState formatState);

}  // namespace txr
