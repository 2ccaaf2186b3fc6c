// Makes a failing sequence of actions short: first the fewest last actions that fail the
// same check on a fresh reader, then whole actions left out while it still fails, then
// single keys. Every try is a replay, so a budget of replays and time bounds the work.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "soak/soak_run.h"

namespace txr::soak {

struct ShrinkBudget {
  unsigned replays = 4000;
  std::chrono::seconds time{120};
};

// `actions` fails with `finding` at its last action; its first action leaves the title screen.
std::vector<Action> shrink(const SoakBook& book, const std::optional<Bytes>& configFile, std::vector<Action> actions,
                           const Finding& finding, const ShrinkBudget& budget = {});

}  // namespace txr::soak
