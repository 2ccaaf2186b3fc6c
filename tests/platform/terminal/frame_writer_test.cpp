/*
 * Draws emulated VGA screens into a libvterm terminal and checks the cells, the cursor and in
 * places the very bytes that result. A test writes characters and attributes into text memory,
 * sets registers and calls present, which returns the bytes of that update. The Screen remembers
 * what it showed last, so the order of the present calls decides what counts as changed. The size
 * notice and erase tests do without it: they compose a Frame themselves and hand the old and the
 * new one to appendFrameUpdate, which adds to the output string.
 */
#include "platform/terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video_bios.h"
#include "rendered_screen.h"

namespace txr {
namespace {

using Screen = test::RenderedScreen;
// The first cell of the 80 x 25 screen within the larger terminal. The sequences expected below
// address it as row 3, column 11, counted from 1, so top is 2 and left is 10.
constexpr unsigned top = test::screenTop;
constexpr unsigned left = test::screenLeft;

// A cell is two bytes, the character and then its attribute: row 24, column 79 is cell 1999, at
// bytes 3998 and 3999. Nothing stops at column 80, so longer text runs on into the next row.
void putText(VideoHardware& video, unsigned row, unsigned column, std::string_view text, std::uint8_t attribute) {
  for (const char c : text) {
    const unsigned offset = (row * 80 + column++) * 2;
    video.textMemory[offset] = static_cast<std::uint8_t>(c);
    video.textMemory[offset + 1] = attribute;
  }
}

// Every parameter of the output's SGR sequences.
std::vector<int> sgrParameters(std::string_view output) {
  std::vector<int> parameters;
  for (std::size_t start = output.find("\x1b["); start != std::string_view::npos; start = output.find("\x1b[", start + 1)) {
    const std::size_t end = output.find_first_not_of("0123456789;", start + 2);
    // Sequences with another final byte, such as the cursor move ESC [15;51H, are passed over. So
    // are those with a private mark, such as ESC [?25l, because the mark itself ends the run of
    // digits.
    if (end == std::string_view::npos || output[end] != 'm') continue;
    int value = 0;
    // The loop takes in the final m, which closes the last number as a semicolon closes the
    // others: 0;38;2 gives 0, 38 and 2. An empty parameter counts as 0.
    for (std::size_t i = start + 2; i <= end; ++i) {
      if (output[i] == ';' || output[i] == 'm') {
        parameters.push_back(value);
        value = 0;
      } else {
        value = value * 10 + (output[i] - '0');
      }
    }
  }
  return parameters;
}

// A colour number leads to a palette register, and that to a DAC register. Looking it up here
// keeps the expected colours right whichever DAC register the mode assigns.
Rgb colourOf(const VideoHardware& video, unsigned index) { return rgbOfDac(video.dac[video.paletteRegisters[index]]); }

// GoogleTest builds a new fixture for each test, so no text, palette or cursor setting carries
// over from one to the next.
class FrameWriterTest : public ::testing::Test {
 protected:
  FrameWriterTest() { setVideoMode(video, VideoMode::Text80x25); }
  VideoHardware video;
};

TEST_F(FrameWriterTest, CellsShowTheirCharactersColoursAndBlinkCentred) {
  // Attribute 0x1E is foreground 14 on background 1. In 0x8E below, the top bit means blinking and
  // not a bright background, so the background is 0.
  putText(video, 0, 0, "Hello", 0x1E);
  putText(video, 24, 79, "\xA9", 0x8E);
  Screen screen(ColourDepth::TrueColour);
  screen.present(video);
  const test::ShownCell first = screen.terminal.cell(top, left);
  EXPECT_EQ(first.character, U'H');
  EXPECT_EQ(first.foreground, colourOf(video, 14));
  EXPECT_EQ(first.background, colourOf(video, 1));
  EXPECT_FALSE(first.blink);
  // The row's text ends at its last character that is not blank; only the margin on the left has
  // to be spelled out.
  EXPECT_EQ(screen.terminal.rowText(top), std::string(left, ' ') + "Hello");
  const test::ShownCell last = screen.terminal.cell(top + 24, left + 79);
  EXPECT_EQ(last.character, U'\u201C');
  EXPECT_TRUE(last.blink);
  EXPECT_EQ(last.background, colourOf(video, 0));
  // A cell that nobody wrote to still belongs to the PC's screen, so it is painted in colour 7 on
  // an explicit black, not left in the terminal's default colours.
  const test::ShownCell blank = screen.terminal.cell(top + 10, left + 40);
  EXPECT_EQ(blank.foreground, colourOf(video, 7));
  EXPECT_FALSE(blank.defaultBackground);
  // Outside the reader's screen the terminal keeps its own colours.
  EXPECT_TRUE(screen.terminal.cell(0, 0).defaultBackground);
  EXPECT_TRUE(screen.terminal.cell(top, left - 1).defaultForeground);
}

TEST_F(FrameWriterTest, AFrameWritesOnlyTheCellsThatChanged) {
  putText(video, 3, 0, "unchanged text", 0x07);
  // With the cursor hidden, an update holds nothing but cells, so its bytes can be compared
  // exactly.
  hideCursor(video);
  Screen screen(ColourDepth::TrueColour);
  screen.present(video);
  EXPECT_TRUE(screen.present(video).empty());
  putText(video, 12, 40, "Z", 0x07);
  const std::string update = screen.present(video);
  // Row 2 + 12 + 1 = 15 and column 10 + 40 + 1 = 51. The leading 0 clears earlier attributes
  // before the colours are set, and the final reset leaves the terminal with a plain pen.
  EXPECT_EQ(update, "\x1b[15;51H\x1b[0;38;2;170;170;170;48;2;0;0;0mZ\x1b[0m");
  EXPECT_EQ(screen.terminal.cell(top + 12, left + 40).character, U'Z');
}

TEST_F(FrameWriterTest, ShortUnchangedRunsAreWrittenOverAndBlanksKeepThePen) {
  putText(video, 5, 0, "one two six ten", 0x07);
  hideCursor(video);
  Screen screen(ColourDepth::TrueColour);
  screen.present(video);
  // The blanks between the words stay; a cursor move over each would cost more than a blank.
  putText(video, 5, 0, "ant bee cat dog", 0x07);
  const std::string words = screen.present(video);
  // The next sequence after the first word has to be the closing reset, so all four words went out
  // in one run. The n of "one" and "ant" is unchanged too and is sent again with its neighbours.
  EXPECT_EQ(words.find("\x1b[", words.find("ant")), words.find("\x1b[0m")) << words;
  EXPECT_EQ(screen.terminal.rowText(top + 5), std::string(left, ' ') + "ant bee cat dog");
  // A blank shows only its background: words in another colour with blanks of the first
  // between them keep one pen.
  putText(video, 6, 0, "xxxxxxx", 0x07);
  screen.present(video);
  putText(video, 6, 0, "ant bee", 0x08);
  // The row of x's shown before makes this blank a changed cell that must be sent. Its foreground
  // is 7 between words of foreground 8, but the background is 0 in both.
  putText(video, 6, 3, " ", 0x07);
  const std::string coloured = screen.present(video);
  EXPECT_EQ(coloured.find("38;2", coloured.find("ant")), std::string::npos) << coloured;
  EXPECT_EQ(screen.terminal.rowText(top + 6), std::string(left, ' ') + "ant bee");
  EXPECT_EQ(screen.terminal.cell(top + 6, left + 4).foreground, colourOf(video, 8));
  EXPECT_EQ(screen.terminal.cell(top + 6, left + 3).background, colourOf(video, 0));
}

TEST_F(FrameWriterTest, ADacChangeRedrawsExactlyTheCellsOfItsRegister) {
  // The background of 0x17 is colour 1, whose DAC register changes below; 0x70 uses only colours 7
  // and 0 and must stay as it is.
  putText(video, 0, 0, "blue", 0x17);
  putText(video, 1, 0, "grey", 0x70);
  Screen screen(ColourDepth::TrueColour);
  screen.present(video);
  // Marks that only a redraw would wipe out.
  screen.terminal.feed("\x1b[4;11H#\x1b[3;11H@");
  setDacRegister(video, 1, DacColour{10, 20, 30});
  screen.present(video);
  // The @ went to row 3, column 11, the place of the b, and is overwritten. The # one row lower
  // survives, since the Screen knows nothing of marks fed straight to the terminal.
  EXPECT_EQ(screen.terminal.cell(top, left).character, U'b');
  EXPECT_EQ(screen.terminal.cell(top, left).background, rgbOfDac(DacColour{10, 20, 30}));
  EXPECT_EQ(screen.terminal.cell(top + 1, left).character, U'#');
}

TEST_F(FrameWriterTest, WithoutDirectColourTheNearestTerminalColoursAreUsed) {
  putText(video, 0, 0, "y", 0x7E);
  putText(video, 0, 1, "b", 0x41);
  Screen xterm256(ColourDepth::Xterm256);
  xterm256.present(video);
  // Yellow is 255, 255, 85; the nearest cube entry is 16 + 36 x 5 + 6 x 5 + 1 = 227, with blue 95.
  // Grey 170 is nearer to the ramp's 168 at 232 + 16 = 248 than to the cube's 175.
  EXPECT_EQ(xterm256.terminal.cell(top, left).foregroundIndex, 227);
  EXPECT_EQ(xterm256.terminal.cell(top, left).backgroundIndex, 248);
  Screen ansi(ColourDepth::Ansi16);
  ansi.present(video);
  // The PC counts blue as 1 and red as 4, ANSI the other way round: 14 is bright + red + green, so
  // 8 + 1 + 2 = 11.
  EXPECT_EQ(ansi.terminal.cell(top, left).foregroundIndex, 11);  // bright yellow
  EXPECT_EQ(ansi.terminal.cell(top, left).backgroundIndex, 7);
  EXPECT_EQ(ansi.terminal.cell(top, left + 1).foregroundIndex, 4);  // the PC's blue is ANSI's 4
  EXPECT_EQ(ansi.terminal.cell(top, left + 1).backgroundIndex, 1);  // and its red ANSI's 1
}

TEST_F(FrameWriterTest, EightColoursShowTheBrightHalfInBold) {
  putText(video, 0, 0, "y", 0x0E);
  putText(video, 0, 1, "g", 0x07);
  putText(video, 0, 2, "b", 0x17);
  Screen screen(ColourDepth::Ansi8);
  const std::string update = screen.present(video);
  const test::ShownCell yellow = screen.terminal.cell(top, left);
  EXPECT_TRUE(yellow.bold);
  // Colour 14 is sent as its dim half, red + green = 3, and bold supplies the brightness.
  EXPECT_EQ(yellow.foregroundIndex, 3);
  EXPECT_EQ(yellow.backgroundIndex, 0);
  // Bold goes off again for the dim colour after it.
  const test::ShownCell grey = screen.terminal.cell(top, left + 1);
  EXPECT_FALSE(grey.bold);
  EXPECT_EQ(grey.foregroundIndex, 7);
  EXPECT_EQ(screen.terminal.cell(top, left + 2).foregroundIndex, 7);
  EXPECT_EQ(screen.terminal.cell(top, left + 2).backgroundIndex, 4);  // the PC's blue is ANSI's 4
  // Only the colours an 8-colour terminal knows are sent.
  for (const int parameter : sgrParameters(update)) EXPECT_TRUE(parameter < 90 || parameter > 107) << parameter;
}

TEST_F(FrameWriterTest, MonochromeShowsBrightBackgroundsReversed) {
  putText(video, 0, 0, "menu", 0x70);
  putText(video, 0, 4, "text", 0x07);
  Screen screen(ColourDepth::Monochrome);
  screen.present(video);
  // Attribute 0x70 has the light colour 7 behind black text. Without colours, reverse video is
  // what still sets it apart from 0x07, which needs no colour at all.
  EXPECT_TRUE(screen.terminal.cell(top, left).reverse);
  EXPECT_FALSE(screen.terminal.cell(top, left + 4).reverse);
  EXPECT_TRUE(screen.terminal.cell(top, left + 4).defaultForeground);
}

TEST_F(FrameWriterTest, TheCursorShowsWhereAndAsTheCrtControllerSays) {
  Screen screen(ColourDepth::TrueColour);
  hideCursor(video);
  screen.present(video);
  EXPECT_FALSE(screen.terminal.cursorVisible());
  setCursorShape(video, 11, 13);
  setCursorPosition(video, 0, 2, 9);
  screen.present(video);
  EXPECT_TRUE(screen.terminal.cursorVisible());
  EXPECT_EQ(screen.terminal.cursor().row, static_cast<int>(top + 2));
  EXPECT_EQ(screen.terminal.cursor().col, static_cast<int>(left + 9));
  EXPECT_EQ(screen.terminal.cursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  setCursorShape(video, 0, 13);
  // Writing this character moves the terminal's cursor away, so the update has to put it back at
  // column 9 afterwards.
  putText(video, 5, 5, "x", 0x07);
  screen.present(video);
  EXPECT_EQ(screen.terminal.cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_EQ(screen.terminal.cursor().col, static_cast<int>(left + 9));
  hideCursor(video);
  screen.present(video);
  EXPECT_FALSE(screen.terminal.cursorVisible());
}

TEST_F(FrameWriterTest, TheScreenStartsAtTheCrtStartAddressInWholeRows) {
  putText(video, 0, 0, "row zero", 0x07);
  putText(video, 1, 0, "row one", 0x07);
  putText(video, 25, 0, "row twenty-five", 0x07);
  // The start address counts cells, so 80 begins the display at memory row 1 and brings row 25 to
  // the bottom.
  video.startAddress = 80;
  // The preset row scan shifts a VGA picture by single scan lines. A terminal cannot show part of
  // a row, so the rows must come out as if it were 0.
  video.presetRowScan = 7;
  Screen screen(ColourDepth::TrueColour);
  screen.present(video);
  EXPECT_EQ(screen.terminal.rowText(top), std::string(left, ' ') + "row one");
  EXPECT_EQ(screen.terminal.rowText(top + 24), std::string(left, ' ') + "row twenty-five");
}

TEST_F(FrameWriterTest, RowsMovingUpByOneAreScrolledByTheTerminalAndOnlyTheNewRowIsWritten) {
  // Rows 0 to 50 are just enough for 26 steps of 25 rows. Neighbouring rows alternate between
  // foregrounds 9 and 10, so redrawing in place would touch every row and not pass the size limit
  // below.
  for (unsigned row = 0; row <= 50; ++row) {
    putText(video, row, 0, "row " + std::to_string(row) + " of the text that scrolls by", row % 2 ? 0x79 : 0x7A);
  }
  // The cursor is kept just below the rows shown, as while the text scrolls by itself.
  video.cursorLocation = 2000;
  Screen screen(ColourDepth::TrueColour);
  const std::size_t wholeScreen = screen.present(video).size();
  for (unsigned moved = 1; moved <= 26; ++moved) {
    video.startAddress = static_cast<std::uint16_t>(80 * moved);
    // 25 rows of 80 cells are 2000, so the cursor stays on the first cell after the screen at each
    // step.
    video.cursorLocation = static_cast<std::uint16_t>(video.startAddress + 2000);
    const std::string out = screen.present(video);
    // The scroll region is the reader's 25 rows, counted from 1.
    ASSERT_EQ(out.rfind("\x1b[3;27r", 0), 0U) << "moved " << moved;
    EXPECT_LT(out.size() * 10, wholeScreen) << "moved " << moved;
    for (unsigned row = 0; row < 25; ++row) {
      ASSERT_EQ(screen.terminal.rowText(top + row),
                std::string(left, ' ') + "row " + std::to_string(row + moved) + " of the text that scrolls by")
          << "moved " << moved << ", row " << row;
    }
    const test::ShownCell newRow = screen.terminal.cell(top + 24, left);
    // The row that came in is 24 + moved: after the first step it is row 25, which is odd and so
    // has foreground 9.
    EXPECT_EQ(newRow.foreground, colourOf(video, (24 + moved) % 2 ? 9 : 10)) << "moved " << moved;
    // A scroll region spans the terminal's whole width, so the margins beside the new row must not
    // take on the text's background.
    EXPECT_TRUE(screen.terminal.cell(top + 24, left - 1).defaultBackground) << "moved " << moved;
    EXPECT_TRUE(screen.terminal.cell(top - 1, 0).defaultBackground) << "moved " << moved;
  }
  // A display that moved by more than a row is drawn as usual.
  video.startAddress = 80 * 30;
  EXPECT_EQ(screen.present(video).find("r\x1b["), std::string::npos);
  EXPECT_EQ(screen.terminal.rowText(top), std::string(left, ' ') + "row 30 of the text that scrolls by");
}

TEST_F(FrameWriterTest, GraphicsModeBlackensTheWholeTerminalForThePicture) {
  putText(video, 0, 0, "text that must go", 0x1E);
  Screen screen(ColourDepth::TrueColour);
  screen.present(video);
  setVideoMode(video, VideoMode::Graphics640x480);
  // Every pixel is set to colour 15, yet the cells must be black blanks, margins included: the
  // frame carries none of the picture.
  for (auto& plane : video.planes) plane.fill(0xFF);
  screen.present(video);
  for (unsigned row = 0; row < 30; ++row) {
    for (unsigned column = 0; column < 100; ++column) {
      const test::ShownCell cell = screen.terminal.cell(row, column);
      ASSERT_EQ(cell.character, U' ') << row << ", " << column;
      ASSERT_FALSE(cell.defaultBackground) << row << ", " << column;
      ASSERT_EQ(cell.background, (Rgb{0, 0, 0})) << row << ", " << column;
    }
  }
}

TEST(SizeNotice, ATooSmallTerminalShowsTheNoticeInRowsBrokenAtBlanks) {
  struct Case {
    unsigned columns;
    unsigned rows;
    std::vector<std::string> shown;
  };
  // In 40 columns the first row holds 39 characters, and " 80" would make 42. In 5 columns
  // "reader" is cut after five letters, and "needs" would take a fourth row.
  const Case cases[] = {
      {79, 30, {"The reader needs a terminal of at least 80 x 25 cells; this one has 79 x 30."}},
      {40, 20, {"The reader needs a terminal of at least", "80 x 25 cells; this one has 40 x 20."}},
      // A word longer than a row is cut; rows beyond the terminal's are left out.
      {5, 3, {"The", "reade", "r"}},
  };
  for (const Case& entry : cases) {
    Frame frame;
    composeSizeNotice(entry.columns, entry.rows, frame);
    std::string out;
    appendFrameUpdate(Frame{}, frame, RenderStyle{}, out);
    test::VtermTerminal terminal(entry.rows, entry.columns);
    terminal.feed(out);
    std::vector<std::string> rows;
    for (unsigned row = 0; row < entry.rows; ++row) rows.push_back(terminal.rowText(row));
    std::vector<std::string> expected = entry.shown;
    // The added empty strings demand that the rows below the notice are blank.
    expected.resize(entry.rows);
    EXPECT_EQ(rows, expected) << entry.columns;
    EXPECT_FALSE(terminal.cursorVisible());
  }
}

}  // namespace
}  // namespace txr

namespace txr {
namespace {

TEST(FrameWriterErase, ABlankRowEndIsErasedWithItsBackgroundWhereTheTerminalDoesThat) {
  VideoHardware video;
  setVideoMode(video, VideoMode::Text80x25);
  hideCursor(video);
  putText(video, 4, 0, "a line of text that will get shorter", 0x17);
  // The text fills columns 0 to 35; these blanks carry its background on to the right edge. The
  // terminal is exactly 80 columns wide here, so the end of the row is also where an erase stops.
  for (unsigned column = 36; column < 80; ++column) putText(video, 4, column, " ", 0x17);
  RenderStyle style;
  style.eraseToLineEnd = true;
  Frame shown;
  Frame next;
  test::VtermTerminal terminal{25, 80};
  std::string out;
  composeFrame(video, 80, 25, next);
  appendFrameUpdate(shown, next, style, out);
  terminal.feed(out);
  // From here on, shown must hold what the terminal displays, as the next update is the difference
  // from it.
  std::swap(shown, next);
  putText(video, 4, 6, "                                        ", 0x17);
  out.clear();
  composeFrame(video, 80, 25, next);
  appendFrameUpdate(shown, next, style, out);
  terminal.feed(out);
  EXPECT_NE(out.find("\x1b[K"), std::string::npos) << out;
  std::string withoutErase;
  appendFrameUpdate(shown, next, RenderStyle{}, withoutErase);
  EXPECT_LT(out.size() + 20, withoutErase.size());
  EXPECT_EQ(terminal.rowText(4), "a line");
  // The erase runs to column 79, over cells that had not changed as well, so all of them must
  // still have background 1.
  for (unsigned column = 6; column < 80; ++column) {
    EXPECT_EQ(terminal.cell(4, column).background, colourOf(video, 1)) << "column " << column;
  }
}

}  // namespace
}  // namespace txr
