// The calls that run up through the layers by the program's design: the layout runs the
// command loop whenever a screen is complete, shows rows in the copy output's plain
// characters when they are switched on, and hands rows to the copy output while a copy is
// written; the command loop runs start-up's title hand-over, the commands of the main key
// map, which come from every subsystem, and the copy's selection from page to page; and the
// bookmarks choose their word with the copy's word selection. The lower layers call them
// through this table; start-up, which sees every layer, fills it in.
#pragma once

#include <span>

#include "core/command_outcome.h"
#include "core/copy_state.h"
#include "core/format_state.h"

namespace txr {

struct UpperLayers {
  CommandLoopResult (*runCommand)(Reader&) = nullptr;
  void (*titleHandOver)(Reader&) = nullptr;
  const KeyTable* mainKeys = nullptr;
  void (*translateForDisplay)(std::span<ScreenCell> cells) = nullptr;
  // A composed row, its cells from the first text column, and where the next row begins.
  CommandLoopResult (*emitCopyLine)(Reader&, std::span<const ScreenCell> row, const LineStart& next) = nullptr;
  // What the dispatcher runs while the final word of a copy range is chosen on a new page.
  CommandOutcome (*copySelectionStep)(Reader&) = nullptr;
  // One word chosen on the screen, which stays highlighted until the highlight is removed.
  SelectionResult (*selectFirstWord)(Reader&, std::uint8_t highlightAttribute, WordRule rule) = nullptr;
  void (*removeSelectionHighlight)(Reader&) = nullptr;
};

}  // namespace txr
