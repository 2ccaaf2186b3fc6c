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

TEST(Colours, DacComponentsSpreadOverEightBitsAsTheVgaConverterDoes) {
  EXPECT_EQ(dacComponentTo8Bit[0], 0);
  EXPECT_EQ(dacComponentTo8Bit[21], 85);
  EXPECT_EQ(dacComponentTo8Bit[42], 170);
  EXPECT_EQ(dacComponentTo8Bit[63], 255);
  for (unsigned i = 1; i < 64; ++i) {
    const int step = dacComponentTo8Bit[i] - dacComponentTo8Bit[i - 1];
    EXPECT_TRUE(step == 4 || step == 5) << i;
  }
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
