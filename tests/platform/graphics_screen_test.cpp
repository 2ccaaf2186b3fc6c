// The graphics screen read from the planes through the palette and DAC registers, and written
// as a PGM file.
#include "platform/graphics_screen.h"

#include <gtest/gtest.h>

#include "platform/video_bios.h"

namespace txr {
namespace {

TEST(GraphicsScreen, EachPixelIsItsPlaneBitsThroughPaletteAndDacAsAGrey) {
  VideoHardware video;
  setVideoMode(video, VideoMode::Graphics640x480);
  setIdentityPalette(video);
  // Colour 5 at (9, 1) and colour 8 at (639, 479); colour 5 goes to DAC register 40.
  video.planes[0][80 + 1] = 0x40;
  video.planes[2][80 + 1] = 0x40;
  video.planes[3][479 * 80 + 79] = 0x01;
  video.paletteRegisters[5] = 40;
  setDacRegister(video, 40, DacColour{63, 63, 63});
  setDacRegister(video, 8, DacColour{0, 63, 0});
  setDacRegister(video, 0, DacColour{0, 0, 0});
  const GreyImage image = graphicsScreenImage(video);
  ASSERT_EQ(image.width, 640U);
  ASSERT_EQ(image.height, 480U);
  EXPECT_EQ(image.at(9, 1), 255);
  EXPECT_EQ(image.at(639, 479), 150);  // green weighs 0.587
  EXPECT_EQ(image.at(8, 1), 0);
  EXPECT_EQ(image.at(10, 1), 0);
  EXPECT_EQ(image.at(9, 0), 0);
  const std::string pgm = pgmFile(image);
  const std::string header = "P5\n640 480\n255\n";
  ASSERT_EQ(pgm.size(), header.size() + 640 * 480);
  EXPECT_EQ(pgm.substr(0, header.size()), header);
  EXPECT_EQ(static_cast<std::uint8_t>(pgm[header.size() + 640 + 9]), 255);
}

}  // namespace
}  // namespace txr
