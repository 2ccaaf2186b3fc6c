// The calls that run up through the layers by the program's design: the layout runs the
// command loop whenever a screen is complete and shows rows in the copy output's plain
// characters when they are switched on, and the command loop runs start-up's title hand-over
// and the commands of the main key map, which come from every subsystem. The lower layers
// call them through this table; start-up, which sees every layer, fills it in.
#pragma once

#include <span>

#include "core/command_outcome.h"
#include "core/format_state.h"

namespace txr {

struct UpperLayers {
  CommandLoopResult (*runCommand)(Reader&) = nullptr;
  void (*titleHandOver)(Reader&) = nullptr;
  const KeyTable* mainKeys = nullptr;
  void (*translateForDisplay)(std::span<ScreenCell> cells) = nullptr;
};

}  // namespace txr
