/*
 * Checks the whole-number scaling of a 720 x 400 text screen and the centred placement of text and
 * pictures in a window.
 */
#include "platform/window/window_geometry.h"

#include <gtest/gtest.h>

namespace txr {
namespace {

TEST(WindowGeometry, StartFactorIsTheLargestWholeOneThatFitsUpToTheLimit) {
  struct Case {
    PixelSize desktop;
    int factor;
  };
  // The tighter side decides: 1440 x 799 holds two widths but one height, so 1. 7680 x 4320 would
  // hold ten and stops at 4; 640 x 480 holds none and still gets 1.
  for (const Case c : {Case{{720, 400}, 1}, Case{{1439, 900}, 1}, Case{{1440, 799}, 1}, Case{{1440, 800}, 2},
                       Case{{1920, 1080}, 2}, Case{{2560, 1440}, 3}, Case{{3840, 2160}, 4}, Case{{7680, 4320}, 4},
                       Case{{640, 480}, 1}}) {
    EXPECT_EQ(textScaleFitting(c.desktop, 4), c.factor) << c.desktop.width << " x " << c.desktop.height;
  }
}

TEST(WindowGeometry, TextScreenIsCentredAtTheLargestWholeFactor) {
  EXPECT_EQ(screenPlacement(ScreenKind::Text, {720, 400}), (PixelRect{0, 0, 720, 400}));
  EXPECT_EQ(screenPlacement(ScreenKind::Text, {1600, 1000}), (PixelRect{80, 100, 1440, 800}));
  // Past the start factors a larger window still gets whole factors.
  EXPECT_EQ(screenPlacement(ScreenKind::Text, {3840, 2160}), (PixelRect{120, 80, 3600, 2000}));
}

TEST(WindowGeometry, PictureIsFourByThreeInTheTextScreensHeight) {
  // 400 * 4 / 3 rounds to 533 and 800 * 4 / 3 to 1067, while the left margins, 93.5 and 266.5,
  // round down.
  EXPECT_EQ(screenPlacement(ScreenKind::Picture, {720, 400}), (PixelRect{93, 0, 533, 400}));
  EXPECT_EQ(screenPlacement(ScreenKind::Picture, {1600, 1000}), (PixelRect{266, 100, 1067, 800}));
}

}  // namespace
}  // namespace txr
