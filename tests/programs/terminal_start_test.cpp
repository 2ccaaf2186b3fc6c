// txr314 in tmux from start to reading: the machine check, the command line, the title
// screen in its colours, the first keys and the mouse, each screen compared with the one
// the headless reader shows after the same keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_files.h"
#include "programs/screen_texts.h"
#include "programs/reader_in_tmux.h"
#include "programs/reader_steps.h"
#include "programs/styled_cells.h"

namespace txr::testing {
namespace {

// A left press and release, as xterm's SGR mouse reports.
const std::string leftClick = "\x1b[<0;20;10M\x1b[<0;20;10m";

constexpr DacColour black{0, 0, 0};
constexpr DacColour titleBackground{36, 39, 24};  // DAC 2 on the title screen
constexpr DacColour titlePrompt{56, 46, 36};      // DAC 5 on the title screen
constexpr DacColour titleText{58, 57, 0};         // DAC 6
// The same italic text in the two sets of colours. Equal red, green and blue make the second one
// grey, so this one role tells which set is in use.
constexpr DacColour colourItalics{48, 39, 26};
constexpr DacColour greyItalics{46, 46, 46};
// The whole choice of backgrounds for a terminal with eight colours; the bright colours from 8 on
// are left out on purpose.
const std::array<Rgb, 8> ansiColours8{ansiColour(0), ansiColour(1), ansiColour(2), ansiColour(3),
                                      ansiColour(4), ansiColour(5), ansiColour(6), ansiColour(7)};

// Built from the edition's texts and fixed positions, not taken from the headless reader, so the
// title screen is checked against something independent. Rows that are not set stay empty, and the
// blanks at the ends are cut before comparing.
std::vector<std::string> titleScreen() {
  const Edition& edition = sampleEdition();
  std::vector<std::string> rows(25);
  rows[6] = blanks(35) + editionText(edition.title);
  rows[8] = blanks(39) + "by";
  rows[10] = blanks(32) + editionText(edition.author);
  rows[19] = blanks(38) + editionText(edition.year);
  rows[23] = blanks(3) + firstPrompt;
  rows[24] = blanks(3) + secondPrompt;
  for (std::string& row : rows) row = rightTrimmed(row);
  return rows;
}

// The title screen's attribute of a cell: the background, the box with its frame, the year and
// the prompts.
std::uint8_t titleAttribute(unsigned row, unsigned column) {
  const bool inBox = row >= 4 && row <= 12 && column >= 19 && column <= 60;
  // The frame is one row thick above and below but two columns thick at the sides: 19 and 20, 59
  // and 60. The high half of an attribute is the background and the low half the foreground, so
  // 0x50 is colour 0 on 5 and 0x26 is colour 6 on 2.
  if (inBox) return row == 4 || row == 12 || column <= 20 || column >= 59 ? 0x50 : 0x26;
  if (row == 19 && column >= 38 && column < 42) return 0x06;
  if (row == 23 && column >= 3 && column < 3 + firstPrompt.size()) return 0x05;
  if (row == 24 && column >= 3 && column < 3 + secondPrompt.size()) return 0x05;
  // Everywhere else the background is black; the 2 shows just where there is text, as in a cell
  // that is not blank.
  return 0x02;
}

// The attributes above use the colours 0, 2, 5 and 6, so the default stands for 0.
DacColour titleColour(unsigned index) {
  switch (index) {
    case 2: return titleBackground;
    case 5: return titlePrompt;
    case 6: return titleText;
    default: return black;
  }
}

// The line end after each row keeps a search from matching a text that runs from one row into the
// next.
std::string joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

bool contains(const std::vector<std::string>& rows, const std::string& text) {
  return joined(rows).find(text) != std::string::npos;
}

TEST_F(ReaderInTerminal, TitleScreenShowsTheEditionInItsColours) {
  ReaderInTmux reader;
  reader.start();
  ASSERT_TRUE(reader.pane().waitFor(secondPrompt)) << reader.pane().capture();
  EXPECT_TRUE(reader.waitForScreen(titleScreen())) << reader.pane().capture();
  const std::vector<StyledRow> screen = reader.styledScreen();
  ASSERT_EQ(screen.size(), 25U);
  // Counts all the wrong cells but describes the first five, so that a screen wrong throughout
  // does not print 25 * 80 = 2000 failures.
  unsigned wrongCells = 0;
  for (unsigned row = 0; row < 25; ++row) {
    ASSERT_EQ(screen[row].size(), 80U) << "row " << row;
    for (unsigned column = 0; column < 80; ++column) {
      const std::uint8_t attribute = titleAttribute(row, column);
      const StyledCell& cell = screen[row][column];
      // A blank shows no foreground.
      const bool foregroundRight = cell.character == " " || cell.foreground == rgbOf(titleColour(attribute & 0x0F));
      // For row 4, column 30 the attribute is 0x50: the shift gives background 5, the mask
      // foreground 0. A reversed cell counts as wrong even when both its colours match.
      const bool right = foregroundRight && cell.background == rgbOf(titleColour(attribute >> 4)) && !cell.reverse;
      if (!right && ++wrongCells <= 5) {
        ADD_FAILURE() << "row " << row << ", column " << column << ": " << describe(cell) << ", attribute "
                      << static_cast<unsigned>(attribute) << " expected";
      }
    }
  }
  EXPECT_EQ(wrongCells, 0U);
}

TEST_F(ReaderInTerminal, KeysTurnThePagesAsInTheHeadlessReader) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  EXPECT_TRUE(contains(reader.screenRows(), "KELL POINT"));
  const std::vector<std::string> firstPage = headlessScreen("a a");
  const std::vector<std::string> secondPage = headlessScreen("a a PgDn");
  const std::vector<std::string> thirdPage = headlessScreen("a a PgDn PgDn");
  // If two pages were alike, the wait after PgDn would succeed at once without a page having been
  // turned.
  ASSERT_NE(firstPage, secondPage);
  ASSERT_NE(secondPage, thirdPage);
  reader.pane().sendKeys("PgDn");
  EXPECT_TRUE(reader.waitForScreen(secondPage)) << reader.pane().capture();
  reader.pane().sendKeys("PgDn");
  EXPECT_TRUE(reader.waitForScreen(thirdPage)) << reader.pane().capture();
  reader.pane().sendKeys("PgUp");
  // The script repeats the keys on the way forward too, so the test does not assume that paging
  // back gives exactly the second page again.
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a PgDn PgDn PgUp"))) << reader.pane().capture();
  reader.pane().sendKeys("PgUp");
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a PgDn PgDn PgUp PgUp"))) << reader.pane().capture();
}

TEST_F(ReaderInTerminal, LeftButtonStartsReadingAndIsSpaceThere) {
  ReaderInTmux reader;
  reader.start();
  ASSERT_TRUE(reader.pane().waitFor(secondPrompt)) << reader.pane().capture();
  reader.pane().sendBytes(leftClick);
  // The press and release together count as one key: they lead to the picture and not past it, and
  // the next key opens the chapter.
  ASSERT_TRUE(waitForPicture(reader.pane())) << reader.pane().capture();
  reader.pane().sendKeys("a");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a"))) << reader.pane().capture();
  ASSERT_EQ(reader.pane().query("#{window_bell_flag}"), "0");
  // Space starts the automatic scrolling: the text moves up.
  const std::vector<std::string> firstPage = reader.screenRows();
  reader.pane().sendBytes(leftClick);
  // Any change of the screen is enough here, since the page stands still until something scrolls
  // it.
  EXPECT_TRUE(pollUntil([&] { return reader.screenRows() != firstPage; })) << reader.pane().capture();
  EXPECT_EQ(reader.pane().query("#{window_bell_flag}"), "0");
}

TEST_F(ReaderInTerminal, F1AtTheTitleScreenShowsTheHelpPageOnce) {
  ReaderInTmux reader;
  reader.start();
  ASSERT_TRUE(reader.pane().waitFor(secondPrompt)) << reader.pane().capture();
  reader.pane().sendKeys("F1");
  const std::vector<std::string> helpPage = headlessScreen("F1");
  ASSERT_TRUE(contains(helpPage, "how to read this book"));
  EXPECT_TRUE(reader.waitForScreen(helpPage)) << reader.pane().capture();
  // The text taken runs from column 69 to the end of the row, so nothing may follow these ten
  // characters.
  EXPECT_EQ(reader.screenRows()[24].substr(69), "1.56 JUL95");
  // From the help page the usual two keys lead through the picture to the chapter. F1 is therefore
  // missing from the script of the expected screen.
  reader.pane().sendKeys("a");
  EXPECT_TRUE(waitForPicture(reader.pane())) << reader.pane().capture();
  reader.pane().sendKeys("a");
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a"))) << reader.pane().capture();
}

TEST_F(ReaderInTerminal, ScreenFollowsTheTerminalsSize) {
  ReaderInTmux reader;
  reader.start();
  openChapterOne(reader);
  // One column short of the 80 needed, with rows to spare: the width alone must bring up the size
  // line.
  reader.resize(79, 30);
  EXPECT_TRUE(reader.pane().waitFor(sizeLine(79, 30))) << reader.pane().capture();
  reader.resize(120, 40);
  // The page is the one shown before the terminal shrank: the change of size neither loses the
  // place nor turns a page.
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a"))) << reader.pane().capture();
  reader.pane().sendKeys("PgDn");
  EXPECT_TRUE(reader.waitForScreen(headlessScreen("a a PgDn"))) << reader.pane().capture();
}

TEST_F(ReaderInTerminal, BadArgumentWaitsForAKeyAndThenStartsNormally) {
  ReaderLaunch launch;
  launch.arguments = {"-x"};
  ReaderInTmux reader(launch);
  reader.start();
  ASSERT_TRUE(reader.pane().waitFor("Bad argument - strike any key . . .")) << reader.pane().capture();
  EXPECT_TRUE(pollUntil([&] { return reader.pane().query("#{window_bell_flag}") == "1"; }));
  // The title screen must not come up before the key is struck.
  EXPECT_EQ(reader.pane().capture().find(secondPrompt), std::string::npos);
  reader.pane().sendKeys("a");
  // The key that answers the message is used up by it: the title screen is still there and waits
  // for a key of its own.
  EXPECT_TRUE(reader.waitForScreen(titleScreen())) << reader.pane().capture();
  openChapterOne(reader);
  quit(reader);
  const std::optional<ReaderEnd> end = reader.waitForEnd();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, 0);
}

TEST_F(ReaderInTerminal, TheCommandLineSelectsTheGreySets) {
  struct Case {
    std::vector<std::string> arguments;
    DacColour italics;
  };
  // The switch follows a book folder named first.
  TemporaryFolder other;
  copySampleBook(other.path());
  // Blanks before the slash and a further letter after the g make no difference, while a slash
  // alone selects nothing. A folder named alone keeps the colours, which shows that the grey in
  // the case before comes from the switch.
  const Case cases[] = {
      {{}, colourItalics},
      {{"/m"}, greyItalics},
      {{"  /gX"}, greyItalics},
      {{"/"}, colourItalics},
      {{other.path().string(), "/m"}, greyItalics},
      {{other.path().string()}, colourItalics},
  };
  for (const Case& entry : cases) {
    // Brackets round each argument make its blanks visible in a failure, as in [  /gX].
    std::string shown = entry.arguments.empty() ? "no argument" : "";
    for (const std::string& argument : entry.arguments) shown += "[" + argument + "]";
    ReaderLaunch launch;
    launch.arguments = entry.arguments;
    ReaderInTmux reader(launch);
    reader.start();
    openChapterOne(reader);
    const std::optional<StyledCell> cell = cellStartingText(reader.styledScreen(), "for the keepers");
    ASSERT_TRUE(cell.has_value()) << shown;
    EXPECT_EQ(cell->foreground, rgbOf(entry.italics)) << shown << ": " << describe(*cell);
  }
}

TEST_F(ReaderInTerminal, UnsuitableTerminalGetsTheSorryLine) {
  struct Case {
    const char* what;
    unsigned columns;
    unsigned rows;
    std::string redirections;
  };
  // The screen needs 80 columns and 25 rows: the first two cases miss one of them by one, the
  // third misses both. The last two are large enough, so the redirection alone must be the reason.
  const Case cases[] = {
      {"79 columns", 79, 30, ""},
      {"24 rows", 80, 24, ""},
      {"60 x 20", 60, 20, ""},
      {"output not a terminal", 100, 30, "> ../output.txt"},
      {"input not a terminal", 100, 30, "< /dev/null"},
  };
  for (const Case& entry : cases) {
    ReaderLaunch launch;
    launch.redirections = entry.redirections;
    launch.columns = entry.columns;
    launch.rows = entry.rows;
    ReaderInTmux reader(launch);
    reader.start();
    // No key is sent before this wait: the reader must end by itself here, unlike after a bad
    // argument.
    const std::optional<ReaderEnd> end = reader.waitForEnd();
    ASSERT_TRUE(end.has_value()) << entry.what;
    EXPECT_EQ(end->exitCode, 1) << entry.what;
    EXPECT_TRUE(end->terminalModeRestored) << entry.what;
    EXPECT_EQ(reader.pane().query("#{alternate_on}"), "0") << entry.what;
    if (entry.redirections.starts_with(">")) {
      std::ifstream file(reader.besideBook("output.txt"));
      const std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      // The comparison covers the whole file, so no control sequence for the terminal may have
      // gone into the output. The pane then has no such line to look for, hence the jump to the
      // next case.
      EXPECT_EQ(output, "\n\r" + sorryLine + "\n\r");
      continue;
    }
    // A narrow pane may break the line over two rows, so the wait asks for no more of it than fits
    // on the first, such as 60 characters at 60 columns.
    ASSERT_TRUE(reader.pane().waitFor(sorryLine.substr(0, entry.columns))) << entry.what << "\n" << reader.pane().capture();
    const std::vector<std::string> lines = reader.pane().lines();
    const auto sorry = std::find(lines.begin(), lines.end(), sorryLine);
    ASSERT_NE(sorry, lines.end()) << entry.what << "\n" << reader.pane().capture();
    // Below it, what is wrong with a terminal too small; nothing more for one that is none.
    const bool tooSmall = entry.columns < 80 || entry.rows < 25;
    // When the sorry line is the last one there is no line to read after it, and an empty text
    // takes its place.
    const std::string next = sorry + 1 != lines.end() ? *(sorry + 1) : std::string();
    EXPECT_EQ(next, tooSmall ? "  " + sizeLine(entry.columns, entry.rows) : "") << entry.what;
  }
}

TEST_F(ReaderInTerminal, TerminalWithEightColoursKeepsTheTitleBoxAndTheRolesApart) {
  ReaderLaunch launch;
  // COLORTERM can announce more colours than TERM does, so it is removed to make TERM alone
  // decide.
  launch.shellSetup = {"export TERM=xterm", "unset COLORTERM"};
  ReaderInTmux reader(launch);
  reader.start();
  ASSERT_TRUE(reader.pane().waitFor(secondPrompt)) << reader.pane().capture();
  ASSERT_TRUE(reader.waitForScreen(titleScreen())) << reader.pane().capture();
  const std::vector<StyledRow> title = reader.styledScreen();
  ASSERT_EQ(title.size(), 25U);
  // Three blank cells where the background is all that shows: outside the box, on its top frame
  // row and inside it. They are compared with one another and not with fixed colours, as what
  // matters is that the parts can be told apart.
  const StyledCell& around = title[2][10];
  const StyledCell& frame = title[4][30];
  const StyledCell& inside = title[8][30];
  const std::optional<StyledCell> text = cellStartingText(title, editionText(sampleEdition().title));
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(frame.background, around.background) << describe(frame);
  EXPECT_NE(inside.background, frame.background) << describe(inside);
  EXPECT_NE(inside.background, around.background) << describe(inside);
  EXPECT_EQ(text->background, inside.background) << describe(*text);
  EXPECT_NE(text->foreground, inside.background) << describe(*text);
  // Backgrounds of the eight only, none of the bright half.
  for (const StyledRow& row : title) {
    for (const StyledCell& cell : row) {
      // A cell with no background of its own passes: it shows the terminal's.
      const bool ofEight = !cell.background || std::find_if(ansiColours8.begin(), ansiColours8.end(), [&](Rgb c) {
                                                 return cell.background == c;
                                               }) != ansiColours8.end();
      EXPECT_TRUE(ofEight) << describe(cell);
    }
  }

  // The picture in two tones, then the first chapter.
  reader.pane().sendKeys("a");
  // The prompt's disappearance tells that the title screen is gone, so the next key is meant for
  // the picture.
  ASSERT_TRUE(pollUntil([&] { return reader.pane().capture().find(secondPrompt) == std::string::npos; }));
  reader.pane().sendKeys("a");
  ASSERT_TRUE(reader.waitForScreen(headlessScreen("a a"))) << reader.pane().capture();
  const std::vector<StyledRow> page = reader.styledScreen();
  const std::optional<StyledCell> italics = cellStartingText(page, "for the keepers");
  const std::optional<StyledCell> plain = cellStartingText(page, "Ilse Varga");
  ASSERT_TRUE(italics.has_value() && plain.has_value()) << reader.pane().capture();
  // Italics and plain text must still differ after both colours have been brought down to the
  // eight.
  EXPECT_NE(italics->foreground, plain->foreground) << describe(*italics) << " and " << describe(*plain);
}

TEST_F(ReaderInTerminal, TerminalWithoutColoursShowsPlainAndReverseCells) {
  ReaderLaunch launch;
  launch.shellSetup = {"export TERM=xterm-mono", "unset COLORTERM"};
  ReaderInTmux reader(launch);
  reader.start();
  ASSERT_TRUE(reader.pane().waitFor(secondPrompt)) << reader.pane().capture();
  EXPECT_TRUE(reader.waitForScreen(titleScreen())) << reader.pane().capture();
  // The box's frame is brighter than its text: reversed; everything else plain.
  const std::vector<StyledRow> screen = reader.styledScreen();
  ASSERT_EQ(screen.size(), 25U);
  for (unsigned row = 0; row < 25; ++row) {
    // Runs over the cells that the capture has, so a row that comes back shorter than 80 is
    // checked as far as it goes.
    for (unsigned column = 0; column < screen[row].size(); ++column) {
      const StyledCell& cell = screen[row][column];
      EXPECT_FALSE(cell.foreground || cell.background) << row << ", " << column << ": " << describe(cell);
      // Without colours, reverse is the one difference left to draw the box: the frame's 0x50
      // cells have it, while the inside with 0x26 looks like the surroundings.
      EXPECT_EQ(cell.reverse, titleAttribute(row, column) == 0x50) << row << ", " << column;
    }
  }
}

}  // namespace
}  // namespace txr::testing
