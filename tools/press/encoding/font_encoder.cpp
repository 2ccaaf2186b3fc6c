// Run-length coding of the glyph bytes: zero runs of 2 or more, other runs of 3 or more, and
// the escape for single bytes that look like codes.
#include "press/encoding/font_encoder.h"

#include <algorithm>

#include "platform/video_bios.h"

namespace txr::press {
namespace {

// Packs glyph bytes into run codes and literals, and copies a book's default glyphs out of the ROM
// font. Runs stop at 17 so that the codes stay in their ranges: 17 zeros give 5F, and 17 of
// another byte give 9E, just below the escape 9F.
constexpr std::size_t longestRun = 17;
constexpr std::uint8_t zeroRunCode = 0x50;
constexpr std::uint8_t byteRunCode = 0x90;
constexpr std::uint8_t literalEscape = 0x9F;

bool looksLikeCode(std::uint8_t byte) { return (byte >= 0x50 && byte <= 0x5F) || (byte >= 0x90 && byte <= 0x9F); }

}  // namespace

std::vector<std::uint8_t> encodeFontRuns(std::span<const std::uint8_t> glyphBytes) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < glyphBytes.size();) {
    const std::uint8_t byte = glyphBytes[i];
    std::size_t run = 1;
    while (i + run < glyphBytes.size() && run < longestRun && glyphBytes[i + run] == byte) ++run;
    // A longer run is split: 20 zeros become 5F 51, for 17 and 3.
    if (byte == 0 && run >= 2) {
      out.push_back(static_cast<std::uint8_t>(zeroRunCode + run - 2));
    } else if (byte != 0 && run >= 3) {
      out.push_back(static_cast<std::uint8_t>(byteRunCode + run - 3));
      out.push_back(byte);
    } else {
      // A lone zero or a pair of equal other bytes goes out one byte at a time; for a pair, a run
      // code and its byte would save nothing.
      run = 1;
      if (looksLikeCode(byte)) out.push_back(literalEscape);
      out.push_back(byte);
    }
    i += run;
  }
  return out;
}

std::array<std::uint8_t, fontRangeGlyphBytes> defaultBookGlyphs() {
  std::array<std::uint8_t, fontRangeGlyphBytes> glyphs{};
  const auto rom = romFontTable(RomFontTable::Font8x16);
  std::size_t out = 0;
  for (const FontRange range : fontRangeList) {
    const std::size_t first = range.firstCode * 16U;
    // lastCode is included, hence the + 1: codes 65 to 66 take bytes 1040 up to 1072, two glyphs
    // of 16.
    const std::size_t end = (range.lastCode + 1U) * 16U;
    std::copy(rom.begin() + static_cast<std::ptrdiff_t>(first), rom.begin() + static_cast<std::ptrdiff_t>(end),
              glyphs.begin() + static_cast<std::ptrdiff_t>(out));
    out += end - first;
  }
  return glyphs;
}

}  // namespace txr::press
