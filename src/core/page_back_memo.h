// What the counting pass of a page back keeps for the pass that shows its last 25 lines: the
// layout and the decoder as they stood at the first token begun on each of its latest lines.
#pragma once

#include <array>
#include <cstdint>

#include "book/stream_cursor.h"
#include "core/layout_state.h"

namespace txr {

// A moment is kept every few lines, in a ring that reaches further back than a screen: the
// showing pass composes again at most the lines between a moment and the first line hidden.
inline constexpr unsigned pageBackMemoLines = 32;
inline constexpr std::uint16_t pageBackMomentSpacing = 4;

struct LayoutMoment {
  LayoutState layout{};
  StreamCursor cursor{};
};

// A ring of moments, the latest at `count - 1` (modulo its size); `count` is 0 after a seek,
// and the next moment is kept once `nextLines` lines have been composed.
// The showing pass goes back to moment `chosen` with `linesToHide` lines still to hide.
struct PageBackMemo {
  std::array<LayoutMoment, pageBackMemoLines> moments{};
  unsigned count = 0;
  std::uint16_t nextLines = 0;
  unsigned chosen = 0;
  std::uint16_t linesToHide = 0;
};

}  // namespace txr
