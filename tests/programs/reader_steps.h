// What the tmux tests do again and again: wait for the title screen, read on to chapter 1,
// quit; and the fixture that skips them where tmux is missing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "programs/reader_in_tmux.h"
#include "programs/screen_texts.h"
#include "support/picture_in_pane.h"

namespace txr::testing {

class ReaderInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed (scripts/debian-packages.sh installs it)";
  }

  // From the start past the title screen and the picture to the first screen of chapter 1.
  static void openChapterOne(const ReaderInTmux& reader) {
    ASSERT_TRUE(reader.pane().waitFor(secondPrompt)) << reader.pane().capture();
    reader.pane().sendKeys("a");
    ASSERT_TRUE(waitForPicture(reader.pane())) << reader.pane().capture();
    reader.pane().sendKeys("a");
    ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a"))) << reader.pane().capture();
  }

  // Escape, then Enter once the menu is there, as a person types them: sent together they
  // would be Alt+Enter.
  static void quit(const ReaderInTmux& reader) {
    reader.pane().sendKeys("Escape");
    ASSERT_TRUE(reader.pane().waitFor(quitItem)) << reader.pane().capture();
    reader.pane().sendKeys("Enter");
  }
};

}  // namespace txr::testing
