// Each present writes only what differs from the frame shown before, as the backend does.
#include "rendered_screen.h"

#include <utility>

namespace txr::test {

std::string RenderedScreen::present(const VideoHardware& video) {
  composeFrame(video, renderedColumns, renderedRows, next_);
  if (style_.depth == ColourDepth::Ansi8) fitToEightColours(next_, eightColours_);
  std::string out;
  appendFrameUpdate(shown_, next_, style_, out);
  std::swap(shown_, next_);
  terminal.feed(out);
  return out;
}

}  // namespace txr::test
