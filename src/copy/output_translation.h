// The book's special glyphs as plain characters, in two forms: the display form for the
// plain-character screen, and the copy form, which leaves only printable code page 437.
#pragma once

#include <cstdint>
#include <span>

#include "core/format_state.h"

namespace txr {

enum class OutputForm : std::uint8_t { Display, Copy };

// The character that `character` becomes in the given form.
std::uint8_t translateForOutput(std::uint8_t character, OutputForm form);
// Rewrites the characters of a row of cells in the display form; attributes stay.
void translateForDisplay(std::span<ScreenCell> cells);

}  // namespace txr
