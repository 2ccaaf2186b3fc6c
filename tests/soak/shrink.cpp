// Delta debugging over the actions after the first, leaving out ever smaller chunks.
#include "soak/shrink.h"

#include <algorithm>

namespace txr::soak {
namespace {

class Tries {
 public:
  Tries(const FailsAt& fails, const ShrinkBudget& budget)
      : fails_(fails), replaysLeft_(budget.replays), deadline_(std::chrono::steady_clock::now() + budget.time) {}

  bool left() const { return replaysLeft_ > 0 && std::chrono::steady_clock::now() < deadline_; }

  // Whether the actions still fail; a sequence is cut after the action that fails.
  bool fails(std::vector<Action>& actions) {
    if (!left()) return false;
    --replaysLeft_;
    const std::optional<std::size_t> at = fails_(actions);
    if (!at) return false;
    actions.resize(*at + 1);
    return true;
  }

 private:
  const FailsAt& fails_;
  unsigned replaysLeft_;
  std::chrono::steady_clock::time_point deadline_;
};

std::vector<Action> lastActions(const std::vector<Action>& actions, std::size_t count) {
  std::vector<Action> kept{actions.front()};
  kept.insert(kept.end(), actions.end() - static_cast<std::ptrdiff_t>(count), actions.end());
  return kept;
}

void leaveOutActions(std::vector<Action>& actions, Tries& tries) {
  std::size_t chunks = 2;
  while (actions.size() > 2 && tries.left()) {
    const std::size_t body = actions.size() - 1;
    chunks = std::min(chunks, body);
    const std::size_t chunk = (body + chunks - 1) / chunks;
    bool shorter = false;
    for (std::size_t start = 1; start < actions.size() && !shorter; start += chunk) {
      std::vector<Action> candidate(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(start));
      const std::size_t end = std::min(actions.size(), start + chunk);
      candidate.insert(candidate.end(), actions.begin() + static_cast<std::ptrdiff_t>(end), actions.end());
      if (candidate.size() > 1 && tries.fails(candidate)) {
        actions = std::move(candidate);
        chunks = std::max<std::size_t>(chunks - 1, 2);
        shorter = true;
      }
    }
    if (shorter) continue;
    if (chunks >= body) return;
    chunks = std::min(body, chunks * 2);
  }
}

void leaveOutKeys(std::vector<Action>& actions, Tries& tries) {
  for (std::size_t a = actions.size(); a-- > 1 && tries.left();) {
    for (std::size_t s = actions[a].steps.size(); s-- > 0;) {
      for (std::size_t k = actions[a].steps[s].items.size(); k-- > 0 && tries.left();) {
        if (a >= actions.size() || s >= actions[a].steps.size() || k >= actions[a].steps[s].items.size()) continue;
        // The first key says which command the action is, the last how it ends, a typed text
        // what it looks for, and a wait when the next key comes.
        const Action& action = actions[a];
        const std::string& item = action.steps[s].items[k];
        const bool last = s + 1 == action.steps.size() && k + 1 == action.steps[s].items.size();
        if ((s == 0 && k == 0) || last || item.starts_with('"') || item.starts_with("Wait:")) continue;
        std::vector<Action> candidate = actions;
        auto& items = candidate[a].steps[s].items;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(k));
        if (tries.fails(candidate)) actions = std::move(candidate);
      }
    }
  }
}

// A fault of the save is left out too, so that the reproducer runs the same in txrplay.
void leaveOutFaults(std::vector<Action>& actions, Tries& tries) {
  for (std::size_t a = 1; a < actions.size(); ++a) {
    for (std::size_t s = 0; s < actions[a].steps.size(); ++s) {
      if (!actions[a].steps[s].fault) continue;
      std::vector<Action> candidate = actions;
      candidate[a].steps[s].fault.reset();
      if (tries.fails(candidate)) actions = std::move(candidate);
      if (a >= actions.size()) return;
    }
  }
}

}  // namespace

std::vector<Action> shrinkActions(std::vector<Action> actions, const FailsAt& fails, const ShrinkBudget& budget) {
  Tries tries(fails, budget);
  for (std::size_t count = 1; count + 1 < actions.size(); count *= 2) {
    std::vector<Action> candidate = lastActions(actions, count);
    if (tries.fails(candidate)) {
      actions = std::move(candidate);
      break;
    }
  }
  leaveOutActions(actions, tries);
  leaveOutFaults(actions, tries);
  leaveOutKeys(actions, tries);
  return actions;
}

std::vector<Action> shrink(const SoakBook& book, const Start& start, std::vector<Action> actions, const Finding& finding,
                           const ShrinkBudget& budget) {
  // The same check after the same command: another way to fail it is another finding.
  const std::string_view command = actions.back().command;
  const FailsAt sameCheck = [&](const std::vector<Action>& candidate) -> std::optional<std::size_t> {
    const Replay result = replay(book, start, candidate);
    if (!result.finding || result.finding->check != finding.check) return std::nullopt;
    if (candidate[result.failedAction].command != command) return std::nullopt;
    return result.failedAction;
  };
  return shrinkActions(std::move(actions), sameCheck, budget);
}

}  // namespace txr::soak
