/*
 * Runs a TerminalPlatform against a pseudo-terminal inside the test process and checks what it
 * writes and how it decodes what is typed. The fixture builds the platform on the slave
 * descriptor. The tests store text in the video hardware's memory, call present, and then search
 * the collected bytes or replay them in a terminal emulator. The mode set and present come before
 * any check of the drawn screen. Destroying the platform is itself a tested step, because that is
 * when the terminal is put back.
 */
#include "platform/terminal/terminal_platform.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "platform/bios_keys.h"
#include "platform/video_bios.h"
#include "pseudo_terminal.h"
#include "test_terminal_options.h"
#include "vterm_terminal.h"

namespace txr {
namespace {

// Stores only the even, character bytes, so each cell keeps the attribute it had. Row 1, column 6
// goes to byte (80 + 6) * 2 = 172. Text that passes column 79 runs on into the next row.
void putText(VideoHardware& video, unsigned row, unsigned column, std::string_view text) {
  for (const char c : text) video.textMemory[(row * 80 + column++) * 2] = static_cast<std::uint8_t>(c);
}

bool cooked(int fd) {
  // Zeroed first, so a failed query reads as not cooked.
  termios mode{};
  ::tcgetattr(fd, &mode);
  return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
}

TEST(TerminalPlatform, TheDisplayCodeTellsWhatTheTerminalCanShow) {
  struct Case {
    unsigned rows, columns;
    const char* terminalType;
    const char* colourTerm;
    std::uint8_t expected;
  };
  // At 25 x 80 or more the terminal type alone decides between colour and monochrome. One row or
  // one column less gives 0, even with truecolor.
  const Case cases[] = {
      {25, 80, "xterm-256color", "", displayVgaColour},
      {25, 80, "linux", "", displayVgaColour},
      {25, 80, "dumb", "", displayVgaMonochrome},
      {25, 80, "xterm-mono", "", displayVgaMonochrome},
      {24, 80, "xterm-256color", "truecolor", 0},
      {25, 79, "xterm-256color", "truecolor", 0},
  };
  for (const Case& entry : cases) {
    test::PseudoTerminal terminal(entry.rows, entry.columns);
    TerminalPlatform platform(optionsFor(terminal.slave(), entry.terminalType, entry.colourTerm));
    EXPECT_EQ(platform.video().activeDisplayCode, entry.expected) << entry.terminalType << " " << entry.columns;
  }
  std::array<int, 2> pipe{};
  ASSERT_EQ(::pipe(pipe.data()), 0);
  {
    // A pipe has no terminal behind it, so the code is 0. The inner block destroys the platform
    // before the descriptors it was given are closed.
    TerminalPlatform notATerminal(optionsFor(pipe[0]));
    EXPECT_EQ(notATerminal.video().activeDisplayCode, 0);
  }
  ::close(pipe[0]);
  ::close(pipe[1]);
}

class TerminalPlatformTest : public ::testing::Test {
 protected:
  TerminalPlatformTest() : platform(std::make_unique<TerminalPlatform>(optionsFor(terminal.slave()))) {}

  void bringUpScreen() {
    // The mode set gives present a screen to draw, and installing the callback turns the mouse
    // reports on.
    setVideoMode(platform->video(), VideoMode::Text80x25);
    platform->resetAndInstallCallback();
    platform->present();
  }

  // What the terminal shows after everything written so far.
  std::unique_ptr<test::VtermTerminal> shown(std::string_view expected = {}) {
    // The emulator has to be the size of the pseudo-terminal, as the position of the centred
    // screen depends on it.
    auto screen = std::make_unique<test::VtermTerminal>(30, 100);
    screen->feed(terminal.output(expected));
    return screen;
  }

  // Must stay declared before the platform: members are built in this order and destroyed in
  // reverse, so the descriptor is open both when the platform starts and when it restores the
  // mode.
  test::PseudoTerminal terminal{30, 100};
  // Held by pointer so that a test can destroy it early and look at what that wrote.
  std::unique_ptr<TerminalPlatform> platform;
};

TEST_F(TerminalPlatformTest, ConsoleTextBeforeTheModeSetIsPlainOutput) {
  platform->write("\n\r  Sorry \xA9here\xAA.\n\r");
  // The bytes 0xA9 and 0xAA come out as curly quotes in UTF-8, and each line feed arrives with a
  // carriage return before it, so "\n\r" is seen as "\r\n\r".
  EXPECT_EQ(terminal.output("here"), "\r\n\r  Sorry \u201Chere\u201D.\r\n\r");
}

TEST_F(TerminalPlatformTest, TheModeSetBringsUpTheScreenAndTheEndPutsAllBack) {
  bringUpScreen();
  putText(platform->video(), 0, 0, "first row");
  platform->present();
  const auto screen = shown("row");
  EXPECT_TRUE(screen->altScreen());
  // The 80 x 25 screen is centred in 100 x 30: (30 - 25) / 2 = 2 rows down and (100 - 80) / 2 = 10
  // columns in.
  EXPECT_EQ(screen->rowText(2), std::string(10, ' ') + "first row");
  const std::string output = terminal.output();
  // Application cursor keys and keypad; the next check is for mouse button reports with SGR
  // coordinates.
  EXPECT_NE(output.find("\x1b[?1h\x1b="), std::string::npos);
  EXPECT_NE(output.find("\x1b[?1000h\x1b[?1006h"), std::string::npos);
  EXPECT_FALSE(cooked(terminal.slave()));
  // Cleared so that the text searched below can only come from the destructor.
  terminal.clearOutput();
  platform.reset();
  const std::string restore = terminal.output("\x1b[?1049l");
  EXPECT_NE(restore.find("\x1b[?1006l\x1b[?1000l"), std::string::npos);
  EXPECT_NE(restore.find("\x1b[?1l\x1b>"), std::string::npos);
  EXPECT_NE(restore.find("\x1b[?25h"), std::string::npos);
  EXPECT_TRUE(cooked(terminal.slave()));
}

TEST_F(TerminalPlatformTest, KeysArriveDecodedAndAnEscapeAloneIsTheEscapeKey) {
  EXPECT_FALSE(platform->keyWaiting());
  terminal.type("\x1b");
  // ESC is a key and also the first byte of longer sequences, so it counts as the key only when
  // nothing follows it.
  EXPECT_EQ(platform->readKey(), keys::escape);
  // Three keys in one write. Each readKey takes one and leaves the rest: modifier 5 with D is ctrl
  // and left, g comes with its scan code, and 25~ is shift F1.
  terminal.type("\x1b[1;5Dg\x1b[25~");
  EXPECT_EQ(platform->readKey(), keys::ctrlLeft);
  EXPECT_EQ(platform->readKey(), (KeyEvent{0x22, 'g'}));
  EXPECT_EQ(platform->readKey(), keys::shiftF1);
  // The rest of a sequence may follow a moment later.
  terminal.type("\x1b[1;");
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The unfinished sequence is held back, neither reported as an escape key nor dropped, until
  // "5C" completes it as ctrl and right.
  EXPECT_FALSE(platform->keyWaiting());
  terminal.type("5C");
  EXPECT_EQ(platform->readKey(), keys::ctrlRight);
  // A sequence that never ends is given up, and what follows is read.
  terminal.type("\x1b[");
  // Given up, ESC and [ are read together as alt with the [ key: scan code 0x1A and no character.
  EXPECT_EQ(platform->readKey(), (KeyEvent{0x1A, 0}));
}

TEST_F(TerminalPlatformTest, MouseButtonsLatchAsTheDriverCallbackWould) {
  bringUpScreen();
  EXPECT_NE(terminal.output("\x1b[?1006h").find("\x1b[?1000h"), std::string::npos);
  // An SGR report is button, column and row, ending in M for a press and m for a release.
  terminal.type("\x1b[<0;10;5M\x1b[<0;10;5m");
  platform->waitForInput(false, 0);
  // The deadline one tick ahead leaves time for the second report without risking an endless wait.
  platform->waitForInput(true, platform->readTicks() + 1);
  MouseLatches latches = platform->takeLatches();
  // The button still counts as down although its release has been read, so a click that begins and
  // ends between two takes is not lost. The events keep both halves.
  EXPECT_EQ(latches.buttons, mouseLeftDown);
  EXPECT_EQ(latches.events, mouseLeftPressed | mouseLeftReleased);
  terminal.type("\x1b[<2;1;1M");
  platform->waitForInput(false, 0);
  latches = platform->takeLatches();
  EXPECT_EQ(latches.buttons, mouseRightDown);
  EXPECT_EQ(latches.events, mouseRightPressed);
  terminal.type("\x1b[<2;1;1m");
  platform->waitForInput(false, 0);
  latches = platform->takeLatches();
  // A release with no press since the last take leaves no button down.
  EXPECT_EQ(latches.buttons, 0);
  EXPECT_EQ(latches.events, mouseRightReleased);
  // Taking the latches empties the events.
  EXPECT_EQ(platform->takeLatches().events, 0);
  terminal.clearOutput();
  platform->removeCallback();
  EXPECT_NE(terminal.output("\x1b[?1000l").find("\x1b[?1006l"), std::string::npos);
  // With the callback gone a late report is still decoded and swallowed: only the x reaches
  // readKey, and nothing is latched.
  terminal.type("\x1b[<0;1;1Mx");
  EXPECT_EQ(platform->readKey().charCode, 'x');
  EXPECT_EQ(platform->takeLatches().events, 0);
}

TEST_F(TerminalPlatformTest, TheClosingScreenGoesToTheNormalScreenWithItsColours) {
  bringUpScreen();
  VideoHardware& video = platform->video();
  // Six line feeds leave the cursor on row 6, where the shell's cursor is expected at the end.
  platform->write("\r\n\r\n\r\n\r\n\r\n\r\n");
  putText(video, 1, 6, "Thank you for reading; this notice blinks here.");
  // Bit 7 of 0x8E is blink. It covers columns 44 to 52 only, so column 53 must stay steady.
  for (unsigned column = 44; column < 53; ++column) video.textMemory[(80 + column) * 2 + 1] = 0x8E;
  putText(video, 5, 26, "Goodbye");
  for (unsigned column = 26; column < 74; ++column) video.textMemory[(5 * 80 + column) * 2 + 1] = 0x0A;
  // DAC values run to 63 and are scaled to 255: 63 becomes ff and 21 becomes 55 in the colour
  // strings below.
  setDacRegister(video, 7, DacColour{63, 0, 0});
  setDacRegister(video, 0, DacColour{0, 0, 21});
  platform->present();
  platform->returnToShell(true);
  const std::string output = terminal.output("rgb:00/00/55");
  // OSC 10 and 11 set the default foreground and background from colours 7 and 0, so text in
  // attribute 0x07 can use the terminal's defaults.
  EXPECT_NE(output.find("\x1b]10;rgb:ff/00/00\x1b\\\x1b]11;rgb:00/00/55\x1b\\"), std::string::npos);
  const auto screen = shown();
  EXPECT_FALSE(screen->altScreen());
  // On the normal screen nothing is centred: row 1, column 6 stays there.
  EXPECT_EQ(screen->rowText(1), "      Thank you for reading; this notice blinks here.");
  EXPECT_TRUE(screen->cell(1, 6).defaultForeground);
  EXPECT_TRUE(screen->cell(1, 44).blink);
  EXPECT_FALSE(screen->cell(1, 53).blink);
  // Colour 10 is looked up through its palette register, as the DAC entry it names may have
  // another number.
  EXPECT_EQ(screen->cell(5, 26).foreground, rgbOfDac(video.dac[video.paletteRegisters[10]]));
  EXPECT_EQ(screen->cursor().row, 6);
  // The hold after the notice still reads keys.
  terminal.type("k");
  EXPECT_EQ(platform->readKey().charCode, 'k');
  platform.reset();
  EXPECT_TRUE(cooked(terminal.slave()));
}

TEST_F(TerminalPlatformTest, ALoadingFailureLeavesItsMessageOnTheNormalScreen) {
  bringUpScreen();
  platform->write("Cannot open TXR314.DCO - strike any key . . .");
  platform->present();
  EXPECT_NE(shown("strike")->rowText(2).find("Cannot open TXR314.DCO"), std::string::npos);
  platform.reset();
  const auto screen = shown("\x1b[?1049l");
  EXPECT_FALSE(screen->altScreen());
  // After the alternate screen is left the message is found again at row 0 without the margin, so
  // it outlives the reader.
  EXPECT_EQ(screen->rowText(0), "Cannot open TXR314.DCO - strike any key . . .");
}

TEST_F(TerminalPlatformTest, TheSpeakerRingsTheBellOncePerTone) {
  platform->startTone(0x1050);
  platform->stopTone();
  platform->startTone(0x1050);
  // The exact match also shows that stopTone writes nothing.
  EXPECT_EQ(terminal.output(), "\a\a");
}

TEST_F(TerminalPlatformTest, WaitsEndAtTheirTick) {
  const std::uint32_t start = platform->readTicks();
  platform->waitForNextTick(start);
  // At least, not equal: the tick may move on between the return and this read.
  EXPECT_GE(platform->readTicks(), start + 1);
  const std::uint32_t before = platform->readTicks();
  platform->waitForTicks(before, 3);
  EXPECT_GE(platform->readTicks(), before + 3);
  const std::uint32_t deadline = platform->readTicks() + 2;
  platform->waitForInput(true, deadline);
  EXPECT_GE(platform->readTicks(), deadline);
  EXPECT_FALSE(platform->keyWaiting());
}

TEST_F(TerminalPlatformTest, ScrollingFramesMoveWholeRowsAndAScanLineAloneWritesNothing) {
  bringUpScreen();
  VideoHardware& video = platform->video();
  // Row 25 lies just below the 25 displayed rows and comes into view when the start moves.
  for (unsigned row = 0; row <= 25; ++row) putText(video, row, 0, "row " + std::to_string(row));
  platform->present();
  const std::size_t written = terminal.output("row 24").size();
  // Seven scan lines are less than a text row, which a terminal of whole cells cannot show, so no
  // byte may be written.
  video.presetRowScan = 7;
  platform->waitForRetrace();
  EXPECT_EQ(terminal.output().size(), written);
  // The start address counts cells, so 80 is one row. Row 1 then stands at the top, terminal row
  // 2, and row 25 at 2 + 24 = 26.
  video.startAddress = 80;
  video.presetRowScan = 0;
  platform->waitForRetrace();
  const auto screen = shown();
  EXPECT_EQ(screen->rowText(2), std::string(10, ' ') + "row 1");
  EXPECT_EQ(screen->rowText(26), std::string(10, ' ') + "row 25");
}

TEST_F(TerminalPlatformTest, ATerminalWithSynchronizedUpdatesGetsEachFrameAsOne) {
  bringUpScreen();
  putText(platform->video(), 0, 0, "plain");
  platform->present();
  EXPECT_EQ(terminal.output("plain").find("\x1b[?2026h"), std::string::npos);
  // The reply for mode 2026 with state 2, known but off. Until it has been read, frames go out
  // without the markers.
  terminal.type("\x1b[?2026;2$y");
  platform->waitForInput(true, platform->readTicks() + 2);
  terminal.clearOutput();
  putText(platform->video(), 0, 0, "synced");
  platform->present();
  const std::string frame = terminal.output("\x1b[?2026l");
  // A search from the back limited to position 0 is a test for the start of the string. The check
  // below does the same for the end marker.
  EXPECT_EQ(frame.rfind("\x1b[?2026h", 0), 0U) << frame;
  EXPECT_NE(frame.find("synced"), std::string::npos);
  EXPECT_EQ(frame.size() - frame.rfind("\x1b[?2026l"), std::string_view("\x1b[?2026l").size());
}

TEST(TerminalPlatformSize, ATerminalTooSmallShowsTheNotice) {
  test::PseudoTerminal terminal(10, 40);
  TerminalPlatform platform(optionsFor(terminal.slave()));
  setVideoMode(platform.video(), VideoMode::Text80x25);
  platform.present();
  test::VtermTerminal screen(10, 40);
  // "10." ends the notice, so finding it means the whole text has been written.
  screen.feed(terminal.output("10."));
  EXPECT_EQ(screen.rowText(0), "The reader needs a terminal of at least");
  EXPECT_EQ(screen.rowText(1), "80 x 25 cells; this one has 40 x 10.");
}

}  // namespace
}  // namespace txr
