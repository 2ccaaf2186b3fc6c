// Findings of soak runs, each shrunk to a short key script on its book and replayed with the
// checks after every command: the faults they showed stay mended.
#include <gtest/gtest.h>

#include <sstream>

#include "soak/soak_run.h"
#include "support/config_files.h"

namespace txr::soak {
namespace {

struct FindingCase {
  const char* name;
  BookKind book;
  std::uint64_t seed;
  testing::TestSettings settings;
  const char* commandTail;
  const char* script;  // one command a line
};

void PrintTo(const FindingCase& finding, std::ostream* out) { *out << finding.name; }

std::vector<Action> actionsOf(const char* script) {
  std::vector<Action> actions;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> items;
    std::istringstream words(line);
    for (std::string item; words >> item;) items.push_back(item);
    actions.push_back(Action{"command", Expect::Nothing, {Step{std::move(items), StepCheck::None, std::nullopt}}});
  }
  return actions;
}

class SoakFinding : public ::testing::TestWithParam<FindingCase> {};

TEST_P(SoakFinding, PlaysWithoutAFinding) {
  const FindingCase& finding = GetParam();
  const SoakBook book(finding.book, finding.seed);
  const Start start{testing::settingsRecord(finding.settings), finding.commandTail};
  const Replay played = replay(book, start, actionsOf(finding.script));
  EXPECT_FALSE(played.finding) << "after command " << played.failedAction + 1 << ", the check \""
                               << played.finding->check << "\": " << played.finding->what;
}

INSTANTIATE_TEST_SUITE_P(
    Findings, SoakFinding,
    ::testing::Values(
        // Tab back to a top on a continued verse row that begins right after a hidden note,
        // where reading forward at the new margins puts the note inside a row.
        FindingCase{"TabToAVerseRowAfterAHiddenNote", BookKind::Notes, 106, {19, 16, 2, 0}, "/m",
                    "x\nEnd\nM Down Up Down Home Enter\nM Down Right Right Enter\nM Home Right Right Enter\n0 N\nN\n"
                    "Space Wait:24 Wait:17 Tab\nLeftClick Wait:10 Wait:12 Wait:11 N\nEnd\nUp\nUp\nM End Enter\n"
                    "F \"\\\"\" \"dc\" \"cab\" \"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\" Down Down"},
        // Go to a bookmark whose top row lies inside a note shown in full: the state the note
        // saved when it opened must not be one left over from the screens before.
        FindingCase{"BookmarkInsideAShownNote", BookKind::Notes, 1, {}, "/m",
                    "Enter x\nN\nM End Enter\nPgDn\nB Enter Enter \"\\\"\" ' Enter\n"
                    "Space Wait:9 RightClick Wait:23 = Wait:21 Up\n0 N\nB M \"zpr\" E Enter G"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace txr::soak
