// Makes a failing sequence of actions short: first the fewest last actions that fail the
// same check on a fresh reader, then whole actions left out while it still fails, then
// single keys inside an action. Every try is a replay, so a budget of replays and time bounds the work.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "soak/soak_run.h"

namespace txr::soak {

struct ShrinkBudget {
  unsigned replays = 4000;
  std::chrono::seconds time{120};
};

// Whether a sequence fails as the one being shrunk does: the index of the action at which it
// fails, or nothing.
using FailsAt = std::function<std::optional<std::size_t>(const std::vector<Action>&)>;

// `actions` fails at its last action; its first action, which leaves the title screen, stays.
std::vector<Action> shrinkActions(std::vector<Action> actions, const FailsAt& fails, const ShrinkBudget& budget = {});

// The same with replays on a fresh reader that fail the check of `finding` after the command
// that `actions` fails after.
std::vector<Action> shrink(const SoakBook& book, const Start& start, std::vector<Action> actions, const Finding& finding,
                           const ShrinkBudget& budget = {});

}  // namespace txr::soak
