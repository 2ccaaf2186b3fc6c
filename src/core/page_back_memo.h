// What the counting passes of page back keep of the layout from one checkpoint: the layout
// and the decoder as they stood at the start of a token every few lines.
#pragma once

#include <cstdint>
#include <vector>

#include "book/stream_cursor.h"
#include "core/layout_state.h"

namespace txr {

// A moment is kept every few lines, in a ring that reaches further back than a screen: a pass
// composes again at most the lines between a moment and the first line it must compose.
inline constexpr unsigned pageBackMemoLines = 32;
inline constexpr std::uint16_t pageBackMomentSpacing = 4;

struct LayoutMoment {
  LayoutState layout{};
  StreamCursor cursor{};
};

// A ring of moments (made at the first page back), the latest at `count - 1` modulo its size,
// laid out from `checkpoint` in notes mode `notesMode` with the text from `textStart` over
// `textWidth` cells; the next moment is kept once `nextLines` lines are composed, while
// `recording`. A restart goes back to moment `chosen` with `linesToHide` lines still to hide
// when `pending`.
struct PageBackMemo {
  std::vector<LayoutMoment> moments;
  unsigned count = 0;
  std::uint16_t nextLines = 1;
  bool recording = false;
  std::uint8_t checkpoint = 0;
  std::uint8_t notesMode = 0;
  int textStart = 0;
  int textWidth = 0;
  unsigned chosen = 0;
  std::uint16_t linesToHide = 0;
  bool pending = false;
};

}  // namespace txr
