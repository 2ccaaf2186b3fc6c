// The terminal backend on a real terminal: a demonstration screen that shows colours, blink,
// frame characters, the cursor and the title picture's mode, and writes each key's BIOS codes
// and the mouse latches as they come. Run it by hand with
//   TXR_TERMINAL_DEMO=1 terminal_tests --gtest_filter=TerminalDemo.*
// (q ends it, p shows a grey picture, t returns to text); the tmux test below runs it in tmux.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/terminal/terminal_platform.h"
#include "platform/video_bios.h"
#include "grey_screen.h"
#include "support/picture_in_pane.h"
#include "support/tmux_pane.h"

namespace txr {
namespace {

void putText(VideoHardware& video, unsigned row, unsigned column, std::string_view text, std::uint8_t attribute) {
  for (const char c : text) {
    const unsigned offset = (row * 80 + column++) * 2;
    video.textMemory[offset] = static_cast<std::uint8_t>(c);
    video.textMemory[offset + 1] = attribute;
  }
}

void drawTextScreen(VideoHardware& video) {
  setVideoMode(video, VideoMode::Text80x25);
  putText(video, 0, 0, " Terminal demo: keys show their codes; q ends, p shows the picture. ", 0x1E);
  putText(video, 2, 2, "\xC9\xCD\xCD\xCD\xCD\xBB \xA9quoted\xAA caf\x82 \xAB", 0x07);
  for (unsigned colour = 0; colour < 16; ++colour) putText(video, 4, 2 + colour * 3, "   ", static_cast<std::uint8_t>(colour << 4));
  putText(video, 6, 2, "blinking", 0x8E);
  putText(video, 8, 2, "Key:", 0x07);
  putText(video, 9, 2, "Mouse:", 0x07);
  setCursorShape(video, 11, 13);
  setCursorPosition(video, 0, 8, 20);
}

void drawPicture(VideoHardware& video) {
  test::drawGreyScreen(video, [](unsigned x, unsigned) { return x * 16 / 640; });
}

std::string hexPair(unsigned value) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "%02X", value);
  return text.data();
}

TEST(TerminalDemo, ShowsAScreenAndItsKeys) {
  if (std::getenv("TXR_TERMINAL_DEMO") == nullptr) GTEST_SKIP() << "runs on a terminal with TXR_TERMINAL_DEMO=1";
  TerminalOptions options = terminalOptionsFromEnvironment();
  options.pictureProgram = TXR_PICTURE_PROGRAM;
  TerminalPlatform terminal(options);
  VideoHardware& video = terminal.video();
  ASSERT_NE(video.activeDisplayCode, 0) << "needs a terminal of at least 80 x 25";
  drawTextScreen(video);
  terminal.resetAndInstallCallback();
  unsigned keyCount = 0;
  while (true) {
    terminal.waitForInput(false, 0);
    const MouseLatches latches = terminal.takeLatches();
    if (latches.events != 0 && video.mode == VideoMode::Text80x25) {
      putText(video, 9, 9, "buttons " + hexPair(latches.buttons) + " events " + hexPair(latches.events), 0x0A);
    }
    if (!terminal.keyWaiting()) continue;
    const KeyEvent key = terminal.readKey();
    if (key.charCode == 'q') break;
    if (key.charCode == 'p') drawPicture(video);
    if (key.charCode == 't') drawTextScreen(video);
    if (video.mode == VideoMode::Text80x25) {
      ++keyCount;
      putText(video, 8, 9, hexPair(key.scanCode) + "/" + hexPair(key.charCode) + " #" + std::to_string(keyCount) + "  ", 0x0F);
    }
    if (key.charCode == ' ') terminal.startTone(0x1050);
  }
  terminal.removeCallback();
}

class TerminalInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("TXR_TERMINAL_DEMO") != nullptr) GTEST_SKIP() << "inside the demo";
    if (!testing::TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    // The pane stays after the demo ends, so its last words and the terminal modes can be read.
    const std::string demo = "env TXR_TERMINAL_DEMO=1 " + std::string(self.data(), static_cast<std::size_t>(length)) +
                             " --gtest_filter=TerminalDemo.ShowsAScreenAndItsKeys; sleep 60";
    pane_ = std::make_unique<testing::TmuxPane>(demo, 100, 30);
  }

  // The pane's text (with its colours, when asked), once it contains `expected`.
  std::string pane(const std::string& expected, bool withColours = false) {
    pane_->waitFor(expected, withColours);
    return pane_->capture(withColours);
  }

  void sendKeys(const std::string& keys) { pane_->sendKeys(keys); }

  std::string flags() { return pane_->query("#{alternate_on} #{keypad_flag} #{keypad_cursor_flag} #{mouse_sgr_flag}"); }

  std::unique_ptr<testing::TmuxPane> pane_;
};

TEST_F(TerminalInTmux, KeysColoursAndModesWorkInTmux) {
  ASSERT_NE(pane("Terminal demo").find("Terminal demo"), std::string::npos);
  EXPECT_EQ(flags(), "1 1 1 1");
  struct Sent {
    const char* keys;
    const char* shown;
  };
  const Sent sent[] = {
      {"Home", "47/E0 #1"},    {"End", "4F/E0 #2"},     {"C-Left", "73/E0 #3"},
      {"C-Right", "74/E0 #4"}, {"S-F1", "54/00 #5"},    {"F1", "3B/00 #6"},
      {"Escape", "01/1B #7"},  {"IC", "52/E0 #8"},      {"DC", "53/E0 #9"},
      {"KP7", "47/00 #10"},    {"C-v", "2F/16 #11"},    {"M-a", "1E/00 #12"},
      {"-l é", "00/82 #13"},   {"BSpace", "0E/08 #14"}, {"PPage", "49/E0 #15"},
  };
  for (const Sent& entry : sent) {
    sendKeys(entry.keys);
    EXPECT_NE(pane(entry.shown).find(entry.shown), std::string::npos) << entry.keys;
  }
  pane_->sendBytes("\x1b[<0;5;5M\x1b[<0;5;5m");
  EXPECT_NE(pane("buttons 01 events 06").find("buttons 01 events 06"), std::string::npos);
  // tmux has no COLORTERM, so its 256 colours are used: yellow on blue in the title.
  const std::string coloured = pane("Terminal demo", true);
  EXPECT_NE(coloured.find("38;5;227"), std::string::npos);
  EXPECT_NE(coloured.find("48;5;19"), std::string::npos);
  EXPECT_NE(coloured.find("\u201Cquoted\u201D caf\u00E9 \u00BD"), std::string::npos);
  sendKeys("p");
  EXPECT_TRUE(testing::waitForPicture(*pane_)) << pane_->capture(true);
  sendKeys("t");
  pane("Terminal demo");
  sendKeys("q");
  pane("PASSED");
  EXPECT_EQ(flags(), "0 0 0 0");
}

}  // namespace
}  // namespace txr
