// Where the picture command puts the picture on the 640 x 480 screen, read back as the screen
// shows it: centred in steps of eight pixels across, and from row (479 - height) / 2 down.
#include "commands/picture_command.h"

#include <gtest/gtest.h>

#include "platform/graphics_screen.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

unsigned greyOfColour(unsigned colour) { return (4 * colour * 255 + 31) / 63; }

TEST(PictureCommand, APictureTwoHundredHighStartsAtRow139AndIsCentredInWholeBytes) {
  TestBookSpec spec{{}, {{"One", repeated("word", 50)}}, true};
  spec.pictureWidth = 68;  // nine bytes a row, the last with four pixels
  spec.pictureHeight = 200;
  OpenBook open = openBook(spec);
  const GreyImage screen = graphicsScreenImage(open.session->machine().video());
  constexpr unsigned top = 139;
  constexpr unsigned left = (80 - 9) / 2 * 8;
  for (unsigned y = 0; y < 480; ++y) {
    for (unsigned x = 0; x < 640; ++x) {
      const bool inside = y >= top && y < top + 200 && x >= left && x < left + 68;
      const unsigned expected = inside ? greyOfColour(((x - left) / 4 + (y - top)) % 16) : 0;
      ASSERT_EQ(screen.at(x, y), expected) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace txr::testing
