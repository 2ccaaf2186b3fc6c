// The font section of the book file: the glyph bytes of the font range list in the
// run-length code the loader expands, and the glyphs a book gets by default.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "book/screen_font.h"

namespace txr::press {

std::vector<std::uint8_t> encodeFontRuns(std::span<const std::uint8_t> glyphBytes);
// The ROM font's glyphs of the font range list's codes, range after range.
std::array<std::uint8_t, fontRangeGlyphBytes> defaultBookGlyphs();

}  // namespace txr::press
