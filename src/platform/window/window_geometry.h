// Where the screen goes in the window: the text screen at the largest whole factor that
// fits, centred; the 640 x 480 picture at 4:3 in the same height.
#pragma once

namespace txr {

struct PixelSize {
  int width = 0;
  int height = 0;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The largest whole factor from 1 to `most` at which 720 x 400 pixels fit the area.
int textScaleFitting(PixelSize area, int most);

enum class ScreenKind { Text, Picture };

PixelRect screenPlacement(ScreenKind kind, PixelSize window);

}  // namespace txr
