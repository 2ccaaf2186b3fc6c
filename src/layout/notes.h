// Notes in the running text, between two note codes: hidden, marked, or shown in full.
#pragma once

#include <cstdint>

#include "layout/layout_flow.h"

namespace txr {

struct Reader;

inline constexpr std::uint8_t notesHidden = 0;
inline constexpr std::uint8_t notesMarked = 1;
inline constexpr std::uint8_t notesShown = 2;

// The note code of a mark string, at the composer's current byte.
LayoutFlow noteCode(Reader& reader);

}  // namespace txr
