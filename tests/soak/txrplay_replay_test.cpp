// A soak run's key script, as a finding reports it, plays the same in txrplay: the same
// screen, cell by cell, after hundreds of random commands on each kind of book.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "soak/commands.h"
#include "soak/report.h"
#include "support/config_files.h"
#include "support/program_files.h"
#include "support/tmux_pane.h"

namespace txr::soak {
namespace {

namespace fs = std::filesystem;

// Plays one seeded random sequence twice, in this process through Player and then as a key script
// through txrplay, and compares the two final screens as text. Both runs must start from the same
// book, configuration bytes and command tail, because a difference in any of them could show on
// the screen.
class TxrplayReplay : public ::testing::TestWithParam<BookKind> {};

TEST_P(TxrplayReplay, ShowsTheScreenThePlayerShows) {
  const SoakBook book(GetParam(), 5);
  const Start start{testing::settingsRecord(testing::TestSettings{3, 17, 4, 2}), "/m"};
  Player player(book, start);
  Random random(5);
  const BookFacts facts = factsOf(player.reader(), book.hasPicture());
  // An action is made from the reader's state at that moment, so it has to be played before the
  // next one is made.
  std::vector<Action> actions{startAction(random, facts, player.reader())};
  ASSERT_EQ(player.play(actions.back()), std::nullopt);
  for (int i = 0; i < 400; ++i) {
    actions.push_back(makeAction(pickCommand(random), random, facts, player.reader()));
    ASSERT_EQ(player.play(actions.back()), std::nullopt) << keyScript(actions);
  }
  testing::TemporaryFolder folder;
  for (const auto& entry : fs::directory_iterator(book.folder())) fs::copy_file(entry.path(), folder.path() / entry.path().filename());
  // The dereference relies on `start` having been given a configuration record above.
  testing::writeConfigFile(folder.file("TXR314.CNF"), *start.configFile);
  std::ofstream(folder.file("run.keys")) << keyScript(actions);
  const std::string output =
      testing::commandOutput(testing::shellQuoted(testing::programPath("txrplay").string()) + " " +
                             testing::shellQuoted(folder.path().string()) + " " + testing::shellQuoted(folder.file("run.keys")) +
                             " --attributes --tail /m");
  // Text rows come first and attribute rows after them, each ended by a line feed; the comparison
  // is on the whole output, so an extra line fails it too.
  std::ostringstream expected;
  const VideoHardware& video = player.reader().platform.video;
  for (const std::string& row : displayedText(video)) expected << row << "\n";
  for (const std::string& row : displayedAttributes(video)) expected << row << "\n";
  EXPECT_EQ(output, expected.str());
}

std::string kindName(const ::testing::TestParamInfo<BookKind>& kind) { return std::string(bookKindName(kind.param)); }

INSTANTIATE_TEST_SUITE_P(Soak, TxrplayReplay, ::testing::Values(BookKind::Sample, BookKind::Generated, BookKind::Notes),
                         kindName);

}  // namespace
}  // namespace txr::soak
