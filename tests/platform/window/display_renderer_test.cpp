/*
 * Renders chosen states of the video hardware to pixels and compares them with pictures worked out
 * here from the font bytes. Most tests start from a TextScreen, change cells or registers, and
 * look at single pixels or whole cells; the graphics test fills the planes instead. The blink
 * phase is passed in and not timed, so each phase can be drawn at will. What renderDisplay returns
 * about blinking and the cursor is what nextBlinkChange needs to choose the next frame that
 * differs.
 */
#include "platform/window/display_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/rgb_colour.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

// Packs a colour as 0xRRGGBB, the form of the image's pixels; the red {63, 0, 0} becomes 0xFF0000.
std::uint32_t pixelOf(DacColour colour) {
  const Rgb rgb = rgbOfDac(colour);
  return static_cast<std::uint32_t>(rgb.red) << 16 | static_cast<std::uint32_t>(rgb.green) << 8 | rgb.blue;
}

constexpr DacColour red{63, 0, 0};
constexpr DacColour green{0, 63, 0};
constexpr DacColour blue{0, 0, 63};
constexpr DacColour grey{32, 32, 32};

// Text mode with palette register i naming DAC i, every cell a blank in attribute 0x12,
// and a glyph whose scan line n is the byte n * 17 (so each line differs).
struct TextScreen {
  VideoHardware video;

  TextScreen() {
    setVideoMode(video, VideoMode::Text80x25);
    // Makes an attribute's colour number the DAC number too, so the entries set below are the
    // colours seen.
    setIdentityPalette(video);
    // A visible cursor would paint over part of its cell and spoil the glyph comparisons.
    hideCursor(video);
    video.dac[1] = blue;
    video.dac[2] = green;
    video.dac[4] = red;
    video.dac[9] = grey;
    for (std::uint32_t i = 0; i < textMemoryBytes; i += 2) {
      video.textMemory[i] = ' ';
      // The high digit is the background and the low one the foreground: green on blue.
      video.textMemory[i + 1] = 0x12;
    }
    for (unsigned line = 0; line < 16; ++line) video.font[0x41 * 16 + line] = static_cast<std::uint8_t>(line * 17);
  }

  // Rows beyond 24 are allowed and reach the memory below the displayed part, which the scrolling
  // tests use.
  void put(unsigned row, unsigned column, std::uint8_t character, std::uint8_t attribute) {
    const std::uint32_t offset = (row * 80 + column) * 2;
    video.textMemory[offset] = character;
    video.textMemory[offset + 1] = attribute;
  }

  PixelImage render(BlinkPhase phase = {}) const {
    PixelImage image;
    renderDisplay(video, phase, image);
    return image;
  }
};

// The 9 x 16 pixels of a cell as rows of '#' (foreground) and '.' (background).
std::string cellPicture(const PixelImage& image, unsigned row, unsigned column, std::uint32_t foreground) {
  std::string picture;
  for (unsigned line = 0; line < 16; ++line) {
    // Any colour other than the foreground gives '.', so a wrong background has to be checked
    // apart. Each line takes ten characters with its line end.
    for (unsigned x = 0; x < 9; ++x) picture += image.at(column * 9 + x, row * 16 + line) == foreground ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

std::string expectedGlyph(const VideoHardware& video, std::uint8_t character, bool ninthRepeats) {
  std::string picture;
  for (unsigned line = 0; line < 16; ++line) {
    const unsigned bits = video.font[character * 16 + line];
    for (int bit = 7; bit >= 0; --bit) picture += (bits >> bit) & 1 ? '#' : '.';
    // The font has eight bits for nine columns. 0x81 gives "#......##" when the last bit repeats
    // and "#......#." when it does not.
    picture += ninthRepeats && (bits & 1) ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

TEST(DisplayRenderer, TextModeIsEightyCellsOfNineByTwentyFive) {
  const PixelImage image = TextScreen().render();
  // 80 cells of 9 pixels, and 25 rows of 16 lines.
  EXPECT_EQ(image.width, 720U);
  EXPECT_EQ(image.height, 400U);
}

TEST(DisplayRenderer, CellShowsItsGlyphFromTheFontBufferInItsAttributeColours) {
  TextScreen screen;
  screen.put(3, 7, 0x41, 0x14);  // red on blue
  const PixelImage image = screen.render();
  EXPECT_EQ(cellPicture(image, 3, 7, pixelOf(red)), expectedGlyph(screen.video, 0x41, false));
  for (unsigned line = 0; line < 16; ++line) {
    // The odd lines of this glyph end in a set bit, so a repeated column would show up as red
    // here.
    EXPECT_EQ(image.at(7 * 9 + 8, 3 * 16 + line), pixelOf(blue)) << "the ninth column is background, line " << line;
  }
  // Its neighbours keep their own attribute.
  EXPECT_EQ(image.at(6 * 9 + 4, 3 * 16 + 8), pixelOf(blue));
  EXPECT_EQ(image.at(8 * 9 + 4, 3 * 16 + 8), pixelOf(blue));
}

TEST(DisplayRenderer, ColoursGoThroughThePaletteRegistersToTheDac) {
  TextScreen screen;
  // Colour 4 now names DAC entry 9, so the cell must be grey; red would mean that the register was
  // passed over.
  screen.video.paletteRegisters[4] = 9;
  screen.put(0, 0, 0xDB, 0x04);
  for (unsigned line = 0; line < 16; ++line) screen.video.font[0xDB * 16 + line] = 0xFF;
  EXPECT_EQ(screen.render().at(3, 5), pixelOf(grey));
}

TEST(DisplayRenderer, OnlyTheLineGraphicsCodesRepeatTheEighthColumnInTheNinth) {
  struct Case {
    std::uint8_t character;
    bool repeats;
  };
  // The repeating range is 0xC0 to 0xDF, tested at both ends and just outside them.
  for (const Case c : {Case{0xBF, false}, Case{0xC0, true}, Case{0xC4, true}, Case{0xDF, true}, Case{0xE0, false},
                       Case{0x41, false}}) {
    TextScreen screen;
    // The last bit is set on every line, so each line shows whether it is repeated.
    for (unsigned line = 0; line < 16; ++line) screen.video.font[c.character * 16 + line] = line % 2 ? 0x81 : 0x01;
    screen.put(10, 40, c.character, 0x14);
    EXPECT_EQ(cellPicture(screen.render(), 10, 40, pixelOf(red)), expectedGlyph(screen.video, c.character, c.repeats))
        << "code " << int(c.character);
  }
}

TEST(DisplayRenderer, DacChangeRecoloursEveryCellThatUsesTheRegisterAndNoOther) {
  TextScreen screen;
  // Two cells use entry 9 as foreground on different backgrounds; the third does not use it and
  // must not change.
  screen.put(0, 0, 0x41, 0x19);
  screen.put(24, 79, 0x41, 0x49);
  screen.put(12, 40, 0x41, 0x14);
  const PixelImage before = screen.render();
  constexpr DacColour amber{63, 40, 0};
  setDacRegister(screen.video, 9, amber);
  const PixelImage after = screen.render();
  unsigned recoloured = 0;
  for (std::size_t i = 0; i < before.pixels.size(); ++i) {
    // No other entry in use is grey, so a grey pixel is one drawn through entry 9.
    if (before.pixels[i] == pixelOf(grey)) {
      EXPECT_EQ(after.pixels[i], pixelOf(amber));
      ++recoloured;
    } else {
      EXPECT_EQ(after.pixels[i], before.pixels[i]);
    }
  }
  const std::string glyph = expectedGlyph(screen.video, 0x41, false);
  // Keeps the loop from passing with nothing grey: the glyph has 64 set pixels, so two cells make
  // 128.
  EXPECT_EQ(recoloured, 2 * static_cast<unsigned>(std::count(glyph.begin(), glyph.end(), '#')));
}

std::string solidCell() {
  std::string picture;
  for (unsigned line = 0; line < 16; ++line) picture += "#########\n";
  return picture;
}

TEST(DisplayRenderer, BlinkingCharactersShowOnlyInTheOnPhase) {
  TextScreen screen;
  screen.put(5, 5, 0x41, 0x94);  // blinking red on blue: bit 7 blinks, it is no background bit
  screen.put(5, 6, 0x41, 0x14);
  PixelImage image;
  const RenderedFrame on = renderDisplay(screen.video, BlinkPhase{true, true}, image);
  EXPECT_TRUE(on.blinkingCharacters);
  EXPECT_EQ(cellPicture(image, 5, 5, pixelOf(red)), expectedGlyph(screen.video, 0x41, false));
  renderDisplay(screen.video, BlinkPhase{false, true}, image);
  // In the off phase the whole cell is background, while its steady neighbour keeps its glyph.
  EXPECT_EQ(cellPicture(image, 5, 5, pixelOf(blue)), solidCell());
  EXPECT_EQ(cellPicture(image, 5, 6, pixelOf(red)), expectedGlyph(screen.video, 0x41, false));
  // With no blink bit on the screen the caller is told that the characters need no redraw.
  EXPECT_FALSE(renderDisplay(TextScreen().video, BlinkPhase{}, image).blinkingCharacters);
}

TEST(DisplayRenderer, BlinkPhasesFollowTheFrames) {
  struct Case {
    std::uint64_t frame;
    BlinkPhase phase;
  };
  // Characters change every 16 frames and the cursor every 8. At frame 24 both are off, 24 / 16 =
  // 1 and 24 / 8 = 3 being odd, and at 32 both are on again.
  for (const Case c : {Case{0, {true, true}}, Case{7, {true, true}}, Case{8, {true, false}}, Case{16, {false, true}},
                       Case{24, {false, false}}, Case{32, {true, true}}}) {
    EXPECT_EQ(blinkPhaseAtFrame(c.frame), c.phase) << "frame " << c.frame;
  }
  // The answer is the first later frame at which something on the screen changes, and none if
  // nothing blinks. From frame 16 itself it is 32, and with characters and cursor together the
  // cursor's shorter period decides.
  EXPECT_EQ(nextBlinkChange(3, RenderedFrame{false, false}), std::nullopt);
  EXPECT_EQ(nextBlinkChange(3, RenderedFrame{true, false}), 16U);
  EXPECT_EQ(nextBlinkChange(16, RenderedFrame{true, false}), 32U);
  EXPECT_EQ(nextBlinkChange(3, RenderedFrame{true, true}), 8U);
  EXPECT_EQ(nextBlinkChange(8, RenderedFrame{false, true}), 16U);
}

// A cell's lines drawn as all foreground ('#') or as the glyph ('g').
std::string cursorLines(const PixelImage& image, unsigned row, unsigned column, std::uint32_t foreground) {
  const std::string picture = cellPicture(image, row, column, foreground);
  std::string lines;
  // Steps by ten for the line end but compares the nine pixels only.
  for (unsigned line = 0; line < 16; ++line) lines += picture.substr(line * 10, 9) == "#########" ? '#' : 'g';
  return lines;
}

TEST(DisplayRenderer, CursorTakesItsShapeAtItsCellInTheOnPhase) {
  struct Case {
    const char* name;
    std::uint8_t startLine;
    std::uint8_t endLine;
    bool phaseOn;
    const char* lines;
  };
  // Both lines are included, so 11 to 13 draws three. A start after the end draws nothing, and
  // neither does the hidden shape with its start of 0x20.
  const Case cases[] = {
      {"insert (underline)", 11, 13, true, "ggggggggggg###gg"},
      {"overwrite (block)", 0, 13, true, "##############gg"},
      {"off phase", 11, 13, false, "gggggggggggggggg"},
      {"hidden", 0x20, 0, true, "gggggggggggggggg"},
      {"start after end", 13, 11, true, "gggggggggggggggg"},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    // A blank, so any red in the cell comes from the cursor, which takes the cell's foreground.
    screen.put(2, 9, 0x20, 0x14);
    setCursorShape(screen.video, c.startLine, c.endLine);
    setCursorPosition(screen.video, 0, 2, 9);
    PixelImage image;
    const RenderedFrame facts = renderDisplay(screen.video, BlinkPhase{true, c.phaseOn}, image);
    EXPECT_EQ(cursorLines(image, 2, 9, pixelOf(red)), c.lines) << c.name;
    // In the off phase the cursor is still reported as visible: it is there and will need
    // redrawing.
    EXPECT_EQ(facts.cursorVisible, c.startLine <= c.endLine) << c.name;
    EXPECT_EQ(cursorLines(image, 2, 10, pixelOf(red)), "gggggggggggggggg") << c.name;
  }
}

TEST(DisplayRenderer, CursorOutsideTheDisplayedCellsIsNotShown) {
  TextScreen screen;
  setCursorShape(screen.video, 0, 15);
  // Row 26 when the display starts at 0, beyond the 25 rows shown.
  screen.video.cursorLocation = 80 * 26;
  PixelImage image;
  EXPECT_FALSE(renderDisplay(screen.video, BlinkPhase{}, image).cursorVisible);
}

// Rows of distinct solid colours: row r is a full block in attribute r % 8.
TextScreen stripedRows() {
  TextScreen screen;
  for (unsigned line = 0; line < 16; ++line) screen.video.font[0xDB * 16 + line] = 0xFF;
  for (unsigned i = 0; i < 8; ++i) screen.video.dac[i] = DacColour{static_cast<std::uint8_t>(i * 8), 0, 0};
  // 204 is the number of whole rows in text memory: 16384 cells / 80 = 204.8.
  for (unsigned row = 0; row < 204; ++row) {
    for (unsigned column = 0; column < 80; ++column) screen.put(row, column, 0xDB, static_cast<std::uint8_t>(row % 8));
  }
  return screen;
}

// Repeats every eight rows, so neighbours always differ: row 9 has the colour of row 1.
std::uint32_t rowColour(unsigned row) { return pixelOf(DacColour{static_cast<std::uint8_t>(row % 8 * 8), 0, 0}); }

TEST(DisplayRenderer, PresetRowScanLiftsTheTextByScanLinesAndShowsTheNextRowBelow) {
  TextScreen screen = stripedRows();
  // Row 0 loses its first five lines and fills pixels 0 to 10. Row r then starts at 16 * r - 5, so
  // row 25 starts at 395 and shows five lines.
  screen.video.presetRowScan = 5;
  const PixelImage image = screen.render();
  EXPECT_EQ(image.at(100, 0), rowColour(0));
  EXPECT_EQ(image.at(100, 10), rowColour(0));
  EXPECT_EQ(image.at(100, 11), rowColour(1));
  EXPECT_EQ(image.at(100, 26), rowColour(1));
  EXPECT_EQ(image.at(100, 27), rowColour(2));
  EXPECT_EQ(image.at(100, 394), rowColour(24));
  EXPECT_EQ(image.at(100, 395), rowColour(25));
  EXPECT_EQ(image.at(100, 399), rowColour(25));
}

TEST(DisplayRenderer, DisplayStartChoosesTheFirstRowShown) {
  TextScreen screen = stripedRows();
  screen.video.startAddress = 80 * 3;
  // Only the last line of row 3 is left, at pixel 0. The bottom pixel is in row 3 + (399 + 15) /
  // 16 = 28.
  screen.video.presetRowScan = 15;
  const PixelImage image = screen.render();
  EXPECT_EQ(image.at(0, 0), rowColour(3));
  EXPECT_EQ(image.at(0, 1), rowColour(4));
  EXPECT_EQ(image.at(719, 399), rowColour(28));
}

TEST(DisplayRenderer, DisplayStartWrapsAtTheEndOfTextMemory) {
  TextScreen screen;
  // The display starts 40 cells before the end, so column 39 shows the last cell of memory and
  // column 40 the first.
  screen.video.startAddress = static_cast<std::uint16_t>(textMemoryBytes / 2 - 40);
  screen.video.textMemory[textMemoryBytes - 2] = 0x41;
  screen.video.textMemory[textMemoryBytes - 1] = 0x14;
  screen.put(0, 0, 0x41, 0x41);  // blue on red
  const PixelImage image = screen.render();
  EXPECT_EQ(cellPicture(image, 0, 39, pixelOf(red)), expectedGlyph(screen.video, 0x41, false));
  EXPECT_EQ(cellPicture(image, 0, 40, pixelOf(blue)), expectedGlyph(screen.video, 0x41, false));
}

TEST(DisplayRenderer, GraphicsModeShowsThePlanesThroughThePalette) {
  VideoHardware video;
  setVideoMode(video, VideoMode::Graphics640x480);
  setIdentityPalette(video);
  for (std::uint8_t i = 0; i < 16; ++i) video.dac[i] = DacColour{static_cast<std::uint8_t>(i * 4), 0, 0};
  // Pixel 8 * 10 + 1 of row 3 has colour 0b1010; the last pixel of the screen colour 0b0101.
  video.planes[1][3 * 80 + 10] = 0x40;
  // 0x40 is the second pixel from the left in its byte. Planes 1 and 3 add 2 and 8 to make colour
  // 10.
  video.planes[3][3 * 80 + 10] = 0x40;
  video.planes[0][planeBytes - 1] = 0x01;
  video.planes[2][planeBytes - 1] = 0x01;
  // The last pixel's colour, 1 + 4 = 5, is sent to entry 15, so the planes are shown to pass
  // through the palette too.
  video.paletteRegisters[5] = 15;
  PixelImage image;
  renderDisplay(video, BlinkPhase{}, image);
  ASSERT_EQ(image.width, 640U);
  ASSERT_EQ(image.height, 480U);
  EXPECT_EQ(image.at(81, 3), pixelOf(video.dac[10]));
  // The pixels on both sides stay 0, which would fail if the bits were taken in the wrong order.
  EXPECT_EQ(image.at(80, 3), pixelOf(video.dac[0]));
  EXPECT_EQ(image.at(82, 3), pixelOf(video.dac[0]));
  EXPECT_EQ(image.at(639, 479), pixelOf(video.dac[15]));
}

TEST(DisplayRenderer, ScreenTurnedOffIsBlack) {
  TextScreen screen;
  screen.put(0, 0, 0x41, 0x14);
  screen.video.screenOff = true;
  const PixelImage image = screen.render();
  // The image keeps its full size when the screen is off; only the colours go.
  ASSERT_EQ(image.pixels.size(), 720U * 400U);
  EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0U), 720 * 400);
}

}  // namespace
}  // namespace txr
