#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <unistd.h>

#include "platform/terminal/terminfo_colours.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

// Each of the 64 levels of a DAC component, as 8 bits (v * 255 / 63 rounded), and the grey
// of three equal components in xterm's 256 colours and in the 16 ANSI colours, where the grey
// colour sets go on terminals without 24-bit colour. Halfway between two greys of xterm's
// ramp the lighter is taken; the cube's black wins a tie with the ramp's darkest grey.
TEST(Colours, EveryDacLevelHasItsTerminalColours) {
  constexpr std::array<std::uint8_t, 64> eightBit{
      0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  45,  49,  53,  57,  61,
      65,  69,  73,  77,  81,  85,  89,  93,  97,  101, 105, 109, 113, 117, 121, 125,
      130, 134, 138, 142, 146, 150, 154, 158, 162, 166, 170, 174, 178, 182, 186, 190,
      194, 198, 202, 206, 210, 215, 219, 223, 227, 231, 235, 239, 243, 247, 251, 255};
  constexpr std::array<std::uint8_t, 64> xtermGrey{
      16,  16,  232, 232, 233, 233, 234, 234, 234, 235, 235, 236, 236, 237, 237, 237,
      238, 238, 239, 239, 239, 240, 240, 59,  241, 241, 242, 242, 243, 243, 243, 244,
      244, 102, 245, 245, 246, 246, 247, 247, 247, 248, 248, 145, 249, 249, 250, 250,
      251, 251, 251, 252, 252, 188, 253, 254, 254, 254, 255, 255, 255, 231, 231, 231};
  constexpr std::array<std::uint8_t, 64> ansiGrey{
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
      7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
  for (std::uint8_t level = 0; level < 64; ++level) {
    const Rgb grey = rgbOfDac(DacColour{level, level, level});
    EXPECT_EQ(grey, (Rgb{eightBit[level], eightBit[level], eightBit[level]})) << int{level};
    EXPECT_EQ(nearestXterm256(grey), xtermGrey[level]) << int{level};
    EXPECT_EQ(nearestAnsi16(grey), ansiGrey[level]) << int{level};
  }
  EXPECT_EQ(rgbOfDac(DacColour{63, 21, 0}), (Rgb{255, 85, 0}));
}

TEST(Colours, ThePcsSixteenColoursGoToTheirAnsiNumbers) {
  VideoHardware video;
  setVideoMode(video, VideoMode::Text80x25);
  // Blue is 1 on the PC and 4 in ANSI; red the other way round; brown is ANSI's yellow.
  constexpr std::array<std::uint8_t, 16> ansiOfPc{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (unsigned index = 0; index < 16; ++index) {
    EXPECT_EQ(nearestAnsi16(rgbOfDac(video.dac[video.paletteRegisters[index]])), ansiOfPc[index]) << index;
  }
}

TEST(Colours, TheNearestOfTheXtermColoursTakesCubeOrGreyRamp) {
  EXPECT_EQ(nearestXterm256(Rgb{255, 255, 85}), 227);   // cube 5, 5, 1
  EXPECT_EQ(nearestXterm256(Rgb{170, 170, 170}), 248);  // grey ramp 168
  EXPECT_EQ(nearestXterm256(Rgb{0, 0, 0}), 16);
  EXPECT_EQ(nearestXterm256(Rgb{255, 255, 255}), 231);
  EXPECT_EQ(nearestXterm256(Rgb{0, 0, 170}), 19);       // cube 0, 0, 175
}

TEST(Colours, TheColourDepthComesFromColortermThenTerminfo) {
  struct Case {
    const char* colorTerm;
    TerminfoColours terminfo;
    ColourDepth expected;
  };
  const Case cases[] = {
      {"truecolor", {8, false, false}, ColourDepth::TrueColour},
      {"24bit", {-1, false, false}, ColourDepth::TrueColour},
      {"", {256, true, false}, ColourDepth::TrueColour},
      {"", {256, false, true}, ColourDepth::TrueColour},
      {"yes", {256, false, false}, ColourDepth::Xterm256},
      {"", {88, false, false}, ColourDepth::Ansi16},
      {"", {16, false, false}, ColourDepth::Ansi16},
      {"", {8, false, false}, ColourDepth::Ansi8},
      {"", {2, false, false}, ColourDepth::Monochrome},
      {"", {-1, false, false}, ColourDepth::Monochrome},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(chooseColourDepth(entry.colorTerm, entry.terminfo), entry.expected)
        << entry.colorTerm << " " << entry.terminfo.colourCount;
  }
}

Rgb dac(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return rgbOfDac(DacColour{red, green, blue}); }

const Rgb black{};
const Rgb boxInside = dac(36, 39, 24);  // the title screen's DAC 2
const Rgb boxFrame = dac(56, 46, 36);   // DAC 5
const Rgb titleText = dac(58, 57, 0);   // DAC 6
// The default colour roles: Text, Italics, Poetry, Quotations, Notes, all on black.
const std::vector<Rgb> roles{dac(36, 39, 24), dac(48, 39, 26), dac(40, 40, 41), dac(44, 42, 20), dac(48, 50, 48)};

std::vector<ColourPair> readingScreen() {
  std::vector<ColourPair> pairs;
  unsigned characters = 1200;
  for (const Rgb role : roles) {
    pairs.push_back(ColourPair{role, black, characters * 3 / 2, characters});
    characters /= 3;
  }
  return pairs;
}

TEST(EightColourPalette, TheTitleBoxItsFrameAndItsTextStayApart) {
  const std::vector<ColourPair> title{
      {boxInside, black, 1500, 0},       // the screen around the box, blank
      {titleText, boxInside, 266, 26},   // the box with the title and author
      {boxFrame, boxFrame, 112, 0},      // the frame, blank
      {boxFrame, black, 113, 113},       // the prompts
      {titleText, black, 4, 4},          // the year
  };
  EightColourPalette palette;
  palette.follow(title);
  const std::uint8_t around = palette.background(black);
  const std::uint8_t inside = palette.background(boxInside);
  const std::uint8_t frame = palette.background(boxFrame);
  EXPECT_EQ(around, 0);
  EXPECT_NE(inside, around);
  EXPECT_NE(frame, around);
  EXPECT_NE(frame, inside);
  // The title stays yellow, in a yellow its background shows.
  const std::uint8_t text = palette.foreground(titleText, boxInside);
  EXPECT_TRUE(text == 3 || text == 11) << int{text};
  EXPECT_NE(text & 7, inside);
}

TEST(EightColourPalette, EachColourRoleHasAColourOfItsOwn) {
  EightColourPalette palette;
  palette.follow(readingScreen());
  std::set<std::uint8_t> shown;
  for (const Rgb role : roles) shown.insert(palette.foreground(role, black));
  EXPECT_EQ(shown.size(), roles.size());
  // The text, on most cells, takes its nearest colour: light grey.
  EXPECT_EQ(palette.foreground(roles[0], black), 7);
}

TEST(EightColourPalette, TheTextKeepsItsColoursWhileADialogIsOpen) {
  EightColourPalette palette;
  palette.follow(readingScreen());
  std::vector<std::uint8_t> before;
  for (const Rgb role : roles) before.push_back(palette.foreground(role, black));
  std::vector<ColourPair> withDialog = readingScreen();
  const Rgb highlight = dac(42, 42, 42);
  const Rgb highlighted = dac(21, 63, 21);
  withDialog.push_back(ColourPair{titleText, black, 300, 200});  // the exit menu's box
  withDialog.push_back(ColourPair{highlighted, highlight, 45, 40});
  palette.follow(withDialog);
  for (std::size_t i = 0; i < roles.size(); ++i) EXPECT_EQ(palette.foreground(roles[i], black), before[i]) << i;
  EXPECT_EQ(palette.background(black), 0);
  EXPECT_NE(palette.background(highlight), 0);
  EXPECT_EQ(std::count(before.begin(), before.end(), palette.foreground(titleText, black)), 0);
  palette.follow(readingScreen());
  for (std::size_t i = 0; i < roles.size(); ++i) EXPECT_EQ(palette.foreground(roles[i], black), before[i]) << i;

  // A text colour changed in the colour editor takes the colour the old one left.
  std::vector<ColourPair> edited = readingScreen();
  edited[0].foreground = dac(40, 40, 36);
  palette.follow(edited);
  EXPECT_EQ(palette.foreground(edited[0].foreground, black), 7);
}

// Whether a character of ANSI colour `foreground` stands out from ANSI background `background`
// both in the VGA's colours and in xterm's, whose light grey is nearly white.
bool standsOut(std::uint8_t foreground, std::uint8_t background) {
  constexpr std::array<Rgb, 16> xterm{{{0, 0, 0},       {205, 0, 0},     {0, 205, 0},   {205, 205, 0},
                                       {0, 0, 238},     {205, 0, 205},   {0, 205, 205}, {229, 229, 229},
                                       {127, 127, 127}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
                                       {92, 92, 255},   {255, 0, 255},   {0, 255, 255}, {255, 255, 255}}};
  auto apart = [](Rgb a, Rgb b) { return std::max(luminance(a), luminance(b)) - std::min(luminance(a), luminance(b)) >= 16; };
  return apart(ansiColour(foreground), ansiColour(background)) && apart(xterm[foreground], xterm[background]);
}

TEST(EightColourPalette, ACharacterNeverDisappearsIntoItsBackground) {
  struct Case {
    const char* what;
    Rgb character;
    Rgb background;
  };
  const Case cases[] = {
      {"near black on black", dac(0, 0, 8), black},
      {"bright yellow on light grey", dac(63, 63, 21), dac(42, 42, 42)},
      {"light green on light grey", dac(21, 63, 21), dac(42, 42, 42)},
      {"grey on grey", dac(40, 40, 40), dac(48, 48, 48)},
      {"the title on its box", titleText, boxInside},
  };
  for (const Case& entry : cases) {
    EightColourPalette palette;
    palette.follow(std::vector<ColourPair>{{entry.character, entry.background, 100, 50}});
    EXPECT_TRUE(standsOut(palette.foreground(entry.character, entry.background), palette.background(entry.background)))
        << entry.what;
    // Colours that no screen has shown yet stand out as well.
    const EightColourPalette fresh;
    EXPECT_TRUE(standsOut(fresh.foreground(entry.character, entry.background), fresh.background(entry.background)))
        << entry.what;
  }
}

TEST(TerminfoColours, ReadsTheColourCountOfKnownTerminals) {
  EXPECT_EQ(terminfoColoursOf("xterm-256color").colourCount, 256);
  EXPECT_EQ(terminfoColoursOf("linux").colourCount, 8);
  EXPECT_EQ(terminfoColoursOf("dumb").colourCount, -1);
  EXPECT_EQ(terminfoColoursOf("no-such-terminal").colourCount, -1);
  EXPECT_EQ(terminfoColoursOf("").colourCount, -1);
}

TEST(TerminfoColours, ReadsTheDirectColourFlags) {
  const auto folder = std::filesystem::temp_directory_path() / ("txr-terminfo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto source = folder / "entries.src";
  std::ofstream(source) << "txr-rgb|direct colour by RGB,\n\tRGB, colors#0x1000000, use=xterm-256color,\n"
                        << "txr-tc|direct colour by Tc,\n\tTc, use=xterm-256color,\n";
  const std::string command = "tic -x -o " + folder.string() + " " + source.string() + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "tic is not installed";
  ::setenv("TERMINFO", folder.c_str(), 1);
  const TerminfoColours rgb = terminfoColoursOf("txr-rgb");
  const TerminfoColours tc = terminfoColoursOf("txr-tc");
  ::unsetenv("TERMINFO");
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(rgb.rgbFlag);
  EXPECT_FALSE(rgb.tcFlag);
  EXPECT_TRUE(tc.tcFlag);
  EXPECT_EQ(tc.colourCount, 256);
}

}  // namespace
}  // namespace txr
