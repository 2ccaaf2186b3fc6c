// The picture keeps the text screen's height so that switching modes never moves the
// window's content edges up or down, as on a monitor.
#include "platform/window/window_geometry.h"

#include <algorithm>
#include <limits>

#include "platform/window/display_renderer.h"

namespace txr {

int textScaleFitting(PixelSize area, int most) {
  const int byWidth = area.width / static_cast<int>(textPixelWidth);
  const int byHeight = area.height / static_cast<int>(textPixelHeight);
  return std::clamp(std::min(byWidth, byHeight), 1, std::max(most, 1));
}

PixelRect screenPlacement(ScreenKind kind, PixelSize window) {
  const int factor = textScaleFitting(window, std::numeric_limits<int>::max());
  const int height = static_cast<int>(textPixelHeight) * factor;
  const int width = kind == ScreenKind::Text ? static_cast<int>(textPixelWidth) * factor : (height * 4 + 1) / 3;
  return PixelRect{(window.width - width) / 2, (window.height - height) / 2, width, height};
}

}  // namespace txr
