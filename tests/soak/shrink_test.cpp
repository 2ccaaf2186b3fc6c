// Shrinking keeps what a failure needs and nothing else: the actions it needs, in their
// order, the first key of each and what a typed text looks for, and no save fault it does
// not need.
#include "soak/shrink.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace txr::soak {
namespace {

// Tests the shrinking with small made-up actions and a predicate in place of replays, so no book
// or reader is needed. An action built here has one step, whose only key is its own name when no
// keys are given. The predicate returns the index where the sequence fails, and shrinkActions cuts
// the sequence after it.
Action named(std::string_view command, std::vector<std::string> items = {}) {
  if (items.empty()) items.emplace_back(command);
  return Action{command, Expect::Nothing, {Step{std::move(items), StepCheck::None, std::nullopt}}};
}

std::vector<std::string_view> namesOf(const std::vector<Action>& actions) {
  std::vector<std::string_view> names;
  for (const Action& action : actions) names.push_back(action.command);
  return names;
}

// Fails at the first "y" that follows an "x" whose keys hold "needed".
std::optional<std::size_t> xThenY(const std::vector<Action>& actions) {
  bool seenX = false;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const std::vector<std::string>& items = actions[i].steps[0].items;
    // Without "needed" the "x" does not count, which makes that key one the shrinking has to keep.
    if (actions[i].command == "x" && std::find(items.begin(), items.end(), "needed") != items.end()) seenX = true;
    if (actions[i].command == "y" && seenX) return i;
  }
  return std::nullopt;
}

TEST(Shrink, KeepsTheStartAndTheActionsAFailureNeedsInOrder) {
  std::vector<Action> actions{named("start")};
  for (int i = 0; i < 40; ++i) actions.push_back(named("a"));
  actions.push_back(named("x", {"X", "needed", "spare", "\"typed\""}));
  for (int i = 0; i < 70; ++i) actions.push_back(named(i % 3 == 0 ? "y" : "b"));
  // shrinkActions expects the failure at the last action. The first "y" comes right after the "x",
  // so 43 actions remain: the start, forty "a", "x" and "y".
  actions.resize(*xThenY(actions) + 1);
  actions[5].steps[0].fault = SaveFault{std::nullopt, 10};
  const std::vector<Action> shrunk = shrinkActions(actions, xThenY);
  EXPECT_EQ(namesOf(shrunk), (std::vector<std::string_view>{"start", "x", "y"}));
  // "spare" alone can go: "X" is the first key, the predicate needs "needed", and the typed text
  // is kept by rule.
  EXPECT_EQ(shrunk[1].steps[0].items, (std::vector<std::string>{"X", "needed", "\"typed\""}));
}

TEST(Shrink, LeavesOutASaveFaultTheFailureDoesNotNeed) {
  std::vector<Action> actions{named("start"), named("x", {"X", "needed"}), named("y")};
  actions[1].steps[0].fault = SaveFault{std::nullopt, 10};
  EXPECT_FALSE(shrinkActions(actions, xThenY)[1].steps[0].fault);
  const FailsAt needsTheFault = [](const std::vector<Action>& candidate) -> std::optional<std::size_t> {
    // Candidates can be as short as the start and one action, so the size is checked before index
    // 1 is used.
    if (candidate.size() < 3 || !candidate[1].steps[0].fault) return std::nullopt;
    return xThenY(candidate);
  };
  EXPECT_TRUE(shrinkActions(actions, needsTheFault)[1].steps[0].fault);
}

TEST(Shrink, StopsWhenTheBudgetIsSpent) {
  std::vector<Action> actions{named("start"), named("x", {"X", "needed"})};
  for (int i = 0; i < 200; ++i) actions.push_back(named("a"));
  actions.push_back(named("y"));
  unsigned replays = 0;
  const FailsAt counted = [&replays](const std::vector<Action>& candidate) {
    ++replays;
    return xThenY(candidate);
  };
  shrinkActions(actions, counted, ShrinkBudget{5, std::chrono::seconds{60}});
  // The last 1, 2, 4, 8 and 16 actions are tried first; none of them reaches back to the "x", so
  // these five tries use up the budget.
  EXPECT_EQ(replays, 5U);
}

}  // namespace
}  // namespace txr::soak
