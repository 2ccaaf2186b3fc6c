// Interprets one token's word text: a word placed with its capitalisation, a mark string
// applied byte by byte, or one of the three control codes that act alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "layout/layout_flow.h"

namespace txr {

struct Reader;

LayoutFlow interpretToken(Reader& reader, std::span<const std::uint8_t> text);
// Places the bytes as one word; with `spaceBefore`, the automatic space comes first unless
// the word is glued or starts the line.
LayoutFlow placeWord(Reader& reader, std::span<const std::uint8_t> text, bool spaceBefore);
// Applies the bytes of a mark string from `first` on (the note codes may move the layout on
// to a later token, whose rest is then applied).
LayoutFlow applyMarkString(Reader& reader, std::span<const std::uint8_t> text, std::size_t first);

}  // namespace txr
