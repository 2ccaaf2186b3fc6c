// txrplay as a bug report would run it: with --every, each screen is followed by the line
// that tells where the hardware cursor stands and how it looks; a script that ends inside a
// dialog leaves the dialog on the screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/program_files.h"
#include "support/tmux_pane.h"

namespace txr::testing {
namespace {

std::string txrplayOutput(const std::string& script, const std::string& options) {
  return commandOutput("echo " + shellQuoted(script) + " | " + shellQuoted(programPath("txrplay").string()) + " " +
                       shellQuoted(sampleBookFolder().string()) + " " + options);
}

std::vector<std::string> cursorLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream rows(output);
  for (std::string line; std::getline(rows, line);) {
    if (line.rfind("cursor: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

TEST(Txrplay, EveryScreenIsFollowedByTheCursorsPlaceAndShape) {
  const std::string output = txrplayOutput("a a F x Ins Left Enter", "--every");
  const std::vector<std::string> expected{
      "cursor: hidden",  // the title screen left
      "cursor: hidden",  // the picture left
      "cursor: row 2 column 9 underline",
      "cursor: row 2 column 10 underline",
      "cursor: row 2 column 10 block",
      "cursor: row 2 column 9 block",
      "cursor: hidden",  // the last screen, "Not Found!" over the text
  };
  EXPECT_EQ(cursorLines(output), expected) << output;
  EXPECT_NE(output.find("Not Found!"), std::string::npos) << output;
}

TEST(Txrplay, AScriptEndingInADialogShowsTheDialogAsItStands) {
  struct Case {
    const char* script;
    const char* shown;
    const char* cursor;
  };
  for (const Case& ending : {Case{"a a F \"lam\"", "Find: lam", "cursor: row 2 column 12 underline"},
                             Case{"a a F Ctrl+V e", "Find:", "cursor: row 2 column 9 underline"},
                             Case{"a a G Right", "Go to The Keeper's Arrival", "cursor: hidden"}}) {
    const std::string output = txrplayOutput(ending.script, "--every");
    EXPECT_NE(output.find(ending.shown), std::string::npos) << ending.script << "\n" << output;
    ASSERT_FALSE(cursorLines(output).empty()) << ending.script;
    EXPECT_EQ(cursorLines(output).back(), ending.cursor) << ending.script;
  }
  EXPECT_NE(txrplayOutput("a a F Ctrl+V e", "--beeps").find("beeps: 0"), std::string::npos)
      << "a composition that the input's end cuts short does not beep";
}

}  // namespace
}  // namespace txr::testing
