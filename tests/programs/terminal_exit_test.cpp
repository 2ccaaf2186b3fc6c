// txr314 in tmux on its ways out: the loading failures, the closing notice on the terminal's
// normal screen and its hold, the exit that keeps the book's colours, and the signals that end
// it, even with a dialog open.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "book/book_file_format.h"
#include "support/program_files.h"
#include "programs/reader_in_tmux.h"
#include "programs/reader_steps.h"
#include "programs/screen_texts.h"
#include "programs/styled_cells.h"
#include "support/config_files.h"

namespace txr::testing {
namespace {

constexpr DacColour black{0, 0, 0};
constexpr DacColour yellow{63, 63, 21};  // the standard palette's colours 14 and 10
constexpr DacColour lightGreen{21, 63, 21};
// The pane's modes: alternate screen, keypad, cursor keys, mouse reports, cursor shown.
const std::string paneModes = "#{alternate_on} #{keypad_flag} #{keypad_cursor_flag} #{mouse_sgr_flag} #{cursor_flag}";
// The answer to paneModes when no program has changed the terminal, in the same order: the first
// four modes off and the cursor shown.
const std::string shellModes = "0 0 0 0 1";

// Cuts the book file just after its font, inside the word list.
void cutBookFile(const std::filesystem::path& book) {
  const std::filesystem::path file = book / "TXR314.DCO";
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The size is worked out from the whole file, so the bytes are read before the cut. With a font
  // of 4096 bytes, 4112 bytes stay after the size field: the font and the first 16 bytes of what
  // follows it.
  std::filesystem::resize_file(file, sizeFieldBytes + splitBookFile(bytes).value().font.size() + 16U);
}

// Polled because tmux sets the flag when it has handled the reader's output, which may be after
// the text beside the bell is visible. A bell that does not come gives false once the polling
// gives up.
bool bellRang(const ReaderInTmux& reader) {
  return pollUntil([&] { return reader.pane().query("#{window_bell_flag}") == "1"; });
}

TEST_F(ReaderInTerminal, LoadingFailuresWaitForAKeyAndEndWithCodeOne) {
  struct Case {
    const char* message;
    void (*damage)(const std::filesystem::path& book);
  };
  const Case cases[] = {
      {"Cannot open TXR314.DCO", [](const std::filesystem::path& book) { std::filesystem::remove(book / "TXR314.DCO"); }},
      {"Cannot open TXR314.TCO", [](const std::filesystem::path& book) { std::filesystem::remove(book / "TXR314.TCO"); }},
      {"Error reading TXR314.DCO", cutBookFile},
  };
  for (const Case& entry : cases) {
    // The damage stays in the book folder, so each case makes a reader of its own and harms its
    // book before the start.
    ReaderInTmux reader;
    entry.damage(reader.book());
    reader.start();
    const std::string line = std::string(entry.message) + " - strike any key . . .";
    ASSERT_TRUE(reader.pane().waitFor(line)) << entry.message << "\n" << reader.pane().capture();
    EXPECT_TRUE(bellRang(reader)) << entry.message;
    // Looked at after the message and the bell have come, when a reader that did not wait could
    // already be gone.
    EXPECT_FALSE(reader.end().has_value()) << entry.message << ": ended without waiting for a key";
    reader.pane().sendKeys("a");
    const std::optional<ReaderEnd> end = reader.waitForEnd();
    ASSERT_TRUE(end.has_value()) << entry.message;
    EXPECT_EQ(end->exitCode, 1) << entry.message;
    EXPECT_TRUE(end->terminalModeRestored) << entry.message;
    EXPECT_EQ(reader.pane().query(paneModes), shellModes) << entry.message;
    // The message stays to be read on the normal screen.
    EXPECT_NE(reader.pane().capture().find(line), std::string::npos) << entry.message << "\n" << reader.pane().capture();
  }
}

TEST_F(ReaderInTerminal, QuitLeavesTheClosingNoticeOnTheNormalScreenAndKeysHoldIt) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  // Taken while the reader still runs, to compare with the colours after its end: a plain quit
  // must leave them as they were, unlike the exit that keeps the book's colours.
  const std::string defaultColours = reader.pane().query("#{pane_fg} #{pane_bg}");
  quit(reader);
  const Edition& edition = sampleEdition();
  const std::string line1 = editionText(edition.noticeLine1);
  const std::string line2 = editionText(edition.noticeLine2);
  const std::string line3 = rightTrimmed(editionText(edition.noticeLine3));
  // The third line is the lowest of the notice, so waiting for it lets the other two arrive first.
  ASSERT_TRUE(reader.pane().waitFor(line3)) << reader.pane().capture();
  const auto noticeShown = std::chrono::steady_clock::now();
  EXPECT_FALSE(reader.end().has_value()) << "ended without holding the notice";
  EXPECT_EQ(reader.pane().query(paneModes), shellModes);

  const std::vector<std::string> rows = reader.pane().rows();
  ASSERT_GE(rows.size(), 7U);
  // The lines stand on rows 1, 3 and 5 with empty rows around them. The expected rows lose the
  // blanks at their ends, as the edition's texts may be padded.
  const std::vector<std::string> notice{"", rightTrimmed(blanks(6) + line1), "", rightTrimmed(blanks(2) + line2), "",
                                        blanks(26) + line3, ""};
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 7), notice);
  EXPECT_EQ(reader.pane().capture().find("KELL POINT"), std::string::npos) << "the reader's screen is still there";

  const std::vector<StyledRow> cells = styledRows(reader.pane().capture(true));
  ASSERT_GE(cells.size(), 6U);
  ASSERT_GE(cells[1].size(), 60U);
  ASSERT_GE(cells[5].size(), 74U);
  // Columns 44 to 52, nine cells, must blink in yellow on black. The cells on both sides are
  // checked too, so that a mark that starts early or runs on is caught.
  for (unsigned column = 40; column < 60; ++column) {
    const StyledCell& cell = cells[1][column];
    const bool marked = column >= 44 && column < 53;
    EXPECT_EQ(cell.blink, marked) << "row 1, column " << column << ": " << describe(cell);
    if (marked) {
      EXPECT_EQ(cell.foreground, rgbOf(yellow)) << column << ": " << describe(cell);
      EXPECT_EQ(cell.background, rgbOf(black)) << column << ": " << describe(cell);
    } else {
      // No colour set at all is expected here: the cell is left to the terminal's own colours.
      EXPECT_FALSE(cell.foreground || cell.background) << column << ": " << describe(cell);
    }
  }
  for (unsigned column = 20; column < cells[5].size(); ++column) {
    const StyledCell& cell = cells[5][column];
    const bool green = column >= 26 && column < 74;
    // Two truths are compared, so the test fails both for a cell from 26 to 73 without the colours
    // and for one outside that has them. Column 26 is where the third line's text begins.
    EXPECT_EQ(cell.foreground == rgbOf(lightGreen) && cell.background == rgbOf(black), green)
        << "row 5, column " << column << ": " << describe(cell);
  }

  // A key during the hold holds the notice for another 42 ticks.
  reader.pane().sendKeys("a");
  // 42 * 10,000,000 / 182,065 gives 2306 milliseconds in whole numbers, the length of 42 ticks of
  // about 55 milliseconds. With the 500 added, the look comes 2806 milliseconds after the notice
  // was seen, when a hold that took no notice of the key would be over.
  std::this_thread::sleep_until(noticeShown + std::chrono::milliseconds(42 * 10'000'000 / 182'065 + 500));
  EXPECT_FALSE(reader.end().has_value()) << "keys did not extend the hold";
  const std::optional<ReaderEnd> end = reader.waitForEnd();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, 0);
  EXPECT_TRUE(end->terminalModeRestored);
  EXPECT_EQ(reader.pane().query("#{pane_fg} #{pane_bg}"), defaultColours);
}

TEST_F(ReaderInTerminal, ExitKeepingColoursSavesAndSetsTheTerminalsColours) {
  constexpr DacColour background{8, 16, 24};  // DAC 7, the Background role
  constexpr DacColour text{50, 40, 30};       // DAC 9, the Text role
  ReaderInTmux reader;
  std::vector<std::uint8_t> settings = settingsRecord(TestSettings{});
  // The record's palette starts at byte 6 with DAC 7, three bytes a register.
  settings[6] = background.red;
  settings[7] = background.green;
  settings[8] = background.blue;
  // DAC 9 lies two registers after DAC 7: 6 + 2 * 3 = 12.
  settings[12] = text.red;
  settings[13] = text.green;
  settings[14] = text.blue;
  const std::string configFile = (reader.book() / "TXR314.CNF").string();
  writeConfigFile(configFile, settings);
  // Dated an hour back, so that a save during the test gives a later time even where the file
  // system keeps coarse times. The time is then read back, because the stored one may be rounded.
  std::filesystem::last_write_time(configFile, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const auto written = std::filesystem::last_write_time(configFile);
  reader.start();
  openChapterOne(reader);
  const std::optional<StyledCell> cell = cellStartingText(reader.styledScreen(), "KELL POINT");
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(cell->foreground, rgbOf(text)) << describe(*cell);
  EXPECT_EQ(cell->background, rgbOf(background)) << describe(*cell);

  reader.pane().sendKeys("E");
  ASSERT_TRUE(reader.pane().waitFor(quitItem)) << reader.pane().capture();
  reader.pane().sendKeys("Down");
  reader.pane().sendKeys("Enter");
  const std::optional<ReaderEnd> end = reader.waitForEnd();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, 0);
  EXPECT_TRUE(end->terminalModeRestored);
  EXPECT_EQ(reader.pane().query("#{pane_fg} #{pane_bg}"), hexColour(text) + " " + hexColour(background));
  EXPECT_NE(reader.pane().capture().find(rightTrimmed(editionText(sampleEdition().noticeLine3))), std::string::npos);
  EXPECT_GT(std::filesystem::last_write_time(configFile), written) << "the configuration was not saved";
  const std::vector<std::uint8_t> saved = readFileBytes(configFile);
  // The whole record must turn up unbroken in the saved file, wherever it starts: saving on the
  // way out changes none of the settings that were loaded.
  EXPECT_NE(std::search(saved.begin(), saved.end(), settings.begin(), settings.end()), saved.end());
}

TEST_F(ReaderInTerminal, EverySignalThatEndsTheReaderPutsTheTerminalBackEvenInADialog) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS}) {
    const std::string name = sigabbrev_np(signalNumber);
    ReaderLaunch launch;
    // Several of these signals make the system write a core file; the limit of 0 prevents that.
    launch.shellSetup = {"ulimit -c 0"};
    ReaderInTmux reader(launch);
    reader.start();
    openChapterOne(reader);
    reader.pane().sendKeys("q");
    ASSERT_TRUE(reader.pane().waitFor(quitItem)) << name << "\n" << reader.pane().capture();
    // Shows that the reader really had changed all five modes before the signal, so that finding
    // the shell's modes afterwards means they were put back.
    EXPECT_EQ(reader.pane().query(paneModes), "1 1 1 1 0") << name;
    const std::optional<pid_t> pid = reader.readerPid();
    ASSERT_TRUE(pid.has_value()) << name;
    ASSERT_EQ(::kill(*pid, signalNumber), 0) << name;
    const std::optional<ReaderEnd> end = reader.waitForEnd();
    ASSERT_TRUE(end.has_value()) << name;
    // A shell reports a program ended by signal n as 128 + n: 130 for SIGINT, which is 2, and 143
    // for SIGTERM, which is 15.
    EXPECT_EQ(end->exitCode, 128 + signalNumber) << name;
    EXPECT_TRUE(end->terminalModeRestored) << name;
    EXPECT_EQ(reader.pane().query(paneModes), shellModes) << name;
    // Neither the page nor the open exit menu may be left behind on the normal screen.
    const std::string shown = reader.pane().capture();
    EXPECT_EQ(shown.find("KELL POINT"), std::string::npos) << name << "\n" << shown;
    EXPECT_EQ(shown.find(quitItem), std::string::npos) << name << "\n" << shown;
  }
}

}  // namespace
}  // namespace txr::testing
