// txrplay at the end of its script: a script that ends while a dialog waits says so on
// standard error beside the screen, which shows the dialog; any other end says nothing.
#include <gtest/gtest.h>

#include <string>

#include "support/program_files.h"
#include "support/temporary_folder.h"
#include "support/tmux_pane.h"

namespace txr::testing {
namespace {

struct EndCase {
  const char* script;
  bool inADialog;
};

class ScriptEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ScriptEnd, InADialogIsToldOnStandardError) {
  TemporaryFolder book;
  copySampleBook(book.path());
  const std::string run = "echo " + shellQuoted(GetParam().script) + " | " +
                          shellQuoted(programPath("txrplay").string()) + " " + shellQuoted(book.path().string());
  const std::string errors = commandOutput(run + " 2>&1 >/dev/null");
  const std::string screen = commandOutput(run + " 2>/dev/null");
  EXPECT_EQ(errors, GetParam().inADialog ? "txrplay: the script ended while a dialog was waiting for a key\n" : "")
      << GetParam().script;
  EXPECT_EQ(screen.find("\u2554") != std::string::npos, GetParam().inADialog) << GetParam().script << "\n" << screen;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptEnd,
                         ::testing::Values(EndCase{"a a Esc", true}, EndCase{"a a M Right", true},
                                           EndCase{"a a Esc LeftClick Esc", false}, EndCase{"a a", false},
                                           EndCase{"", false}));

}  // namespace
}  // namespace txr::testing
