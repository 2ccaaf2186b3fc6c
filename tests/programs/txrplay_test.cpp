// txrplay as a bug report would run it: with --every, each screen is followed by the line
// that tells where the hardware cursor stands and how it looks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "programs/program_files.h"
#include "support/tmux_pane.h"

namespace txr::testing {
namespace {

TEST(Txrplay, EveryScreenIsFollowedByTheCursorsPlaceAndShape) {
  const std::string output = commandOutput("echo 'a a F x Ins Left Enter' | " +
                                           shellQuoted(programPath("txrplay").string()) + " " +
                                           shellQuoted(sampleBookFolder().string()) + " --every");
  std::vector<std::string> cursorLines;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("cursor: ", 0) == 0) cursorLines.push_back(line);
  }
  const std::vector<std::string> expected{
      "cursor: hidden",  // the title screen left
      "cursor: hidden",  // the picture left
      "cursor: row 2 column 9 underline",
      "cursor: row 2 column 10 underline",
      "cursor: row 2 column 10 block",
      "cursor: row 2 column 9 block",
      "cursor: hidden",  // the last screen, "Not Found!" over the text
  };
  EXPECT_EQ(cursorLines, expected) << output;
}

}  // namespace
}  // namespace txr::testing
