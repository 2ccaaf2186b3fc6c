// The byte classes are tables over the 256 codes, built once at compile time.
#include "layout/formatting_codes.h"

#include <array>

namespace txr {
namespace {

// The ranges run on without a gap, so each code is classed exactly once. markWord also tests
// characters read back from the screen against this table, so a change here moves the end of a
// bookmark's highlight too.
constexpr std::array<bool, 256> wordLikeTable = [] {
  std::array<bool, 256> table{};
  auto mark = [&table](unsigned first, unsigned last, bool wordLike) {
    for (unsigned b = first; b <= last; ++b) table[b] = wordLike;
  };
  mark(0x00, 0x1F, true);
  mark(0x20, 0x23, false);
  mark(0x24, 0x26, true);
  mark(0x27, 0x2F, false);
  mark(0x30, 0x39, true);
  mark(0x3A, 0x40, false);
  mark(0x41, 0x5A, true);
  mark(0x5B, 0x60, false);
  mark(0x61, 0x7A, true);
  mark(0x7B, 0x7F, false);
  mark(0x80, 0xA8, true);
  mark(0xA9, 0xAA, false);
  mark(0xAB, 0xBF, true);
  mark(0xC0, 0xDC, false);
  mark(0xDD, 0xFF, true);
  return table;
}();

// dash looks up the byte that follows it: in a dash followed by '?', no break is set between the
// two, so the '?' is not parted from its dash there. A hyphen is not listed because dash tests for
// it separately.
constexpr std::array<bool, 256> noBreakBeforeTable = [] {
  std::array<bool, 256> table{};
  for (const std::uint8_t b : {std::uint8_t{0xC5}, std::uint8_t{0xAA}, std::uint8_t{'\''}, std::uint8_t{'?'},
                               std::uint8_t{'!'}, std::uint8_t{' '}, std::uint8_t{','}, std::uint8_t{'~'},
                               std::uint8_t{'|'}}) {
    table[b] = true;
  }
  return table;
}();

}  // namespace

bool isWordLike(std::uint8_t byte) { return wordLikeTable[byte]; }

bool isNoBreakBefore(std::uint8_t byte) { return noBreakBeforeTable[byte]; }

// The order of the tests is the precedence when styles overlap: 0x1400 gives styles 0x14, poetry
// within italics, and shows as Italics.
std::uint8_t attributeForStyles(FormatState formatState) {
  const unsigned styles = formatState >> 8;
  if (styles & 0x10) return attributes::Italics;
  if (styles & 0x08) return attributes::Quotations;
  if (styles & 0x04) return attributes::Poetry;
  if (styles & 0x02) return attributes::Notes;
  return attributes::Text;
}

// Line requests are set with OR, so repeating one changes nothing, but styles are toggled: the
// same code opens and closes them, and applying one twice undoes it.
FormatState markStateEffect(FormatState formatState, std::uint8_t byte) {
  switch (byte) {
    case '.':
    case '?':
    case '!':
      return formatState | line_flags::SentenceStart;
    case codes::CentreLine:
      return formatState | line_flags::CentreLine;
    case codes::RightAlign:
      return formatState | line_flags::RightAlignLine;
    case codes::Italics:
      return formatState ^ style_bits::ItalicsStyle;
    case codes::Poetry:
      return formatState ^ style_bits::PoetryStyle;
    case codes::Quotation:
      return formatState ^ style_bits::QuotationStyle;
    case codes::ResetFormat:
      return seekFormatState;
    default:
      return formatState;
  }
}

Capitalisation capitalisationFor(FormatState formatState) {
  using namespace line_flags;
  const bool caseMark = formatState & CaseMark;
  const bool allCaps = formatState & AllCaps;
  const bool sentenceStart = formatState & SentenceStart;
  // Needs both flags; AllCaps without CaseMark has no effect here and is not cleared.
  if (caseMark && allCaps) return {false, true, SentenceStart | CaseMark | AllCaps};
  // A case mark at a sentence start cancels the capital: a stored "the" shows as "the", but as
  // "The" with only one of the two flags.
  if (caseMark) return {!sentenceStart, false, SentenceStart | CaseMark};
  if (sentenceStart) return {true, false, SentenceStart | CaseMark};
  return {};
}

}  // namespace txr
