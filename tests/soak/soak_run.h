// A soak run: from a seed, the configuration file the reader starts with and a long random
// sequence of actions, played and checked one after another until the keys are used up or
// a check fails; and the replay of any sequence of actions on a fresh reader.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "soak/action.h"
#include "soak/player.h"
#include "soak/soak_book.h"

namespace txr::soak {

struct RunRecord {
  Start start;
  std::vector<Action> actions;  // as played; with a finding, the last one is where it failed
  std::optional<Finding> finding;
  std::uint64_t keys = 0;
  std::map<std::string_view, std::uint64_t> commandCounts;
};

// Called now and then with the keys played so far.
using Progress = std::function<void(std::uint64_t keys)>;

RunRecord soakRun(const SoakBook& book, std::uint64_t seed, std::uint64_t keys, const Progress& progress = {});

struct Replay {
  std::optional<Finding> finding;
  std::size_t failedAction = 0;
};

Replay replay(const SoakBook& book, const Start& start, std::span<const Action> actions);

}  // namespace txr::soak
