#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
      {"", {8, false, false}, ColourDepth::Ansi16},
      {"", {2, false, false}, ColourDepth::Monochrome},
      {"", {-1, false, false}, ColourDepth::Monochrome},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(chooseColourDepth(entry.colorTerm, entry.terminfo), entry.expected)
        << entry.colorTerm << " " << entry.terminfo.colourCount;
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
