// The margins: blank cells left and right of the text, which decide the width the layout
// composes in.
#pragma once

#include <cstdint>

namespace txr {

struct Reader;

// Stores the margins in the settings, recomputes the geometry and clears the screen area.
void applyMargins(Reader& reader, std::uint8_t left, std::uint8_t right);

}  // namespace txr
