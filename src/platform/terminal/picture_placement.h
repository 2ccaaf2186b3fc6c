// Where the 640 x 480 graphics screen goes in the terminal: the largest area of whole cells
// that keeps its 4:3 shape, centred, for cells of the terminal's size in pixels.
#pragma once

#include "platform/terminal/terminal_device.h"
#include "platform/terminal/terminal_probe.h"

namespace txr {

struct CellPixels {
  unsigned width = 0;
  unsigned height = 0;
  bool operator==(const CellPixels&) const = default;
};

// From the window size the terminal gives the system, else from its answers, else a cell of
// 8 x 16 pixels, the shape of most terminal fonts.
CellPixels cellPixelsOf(const TerminalSize& size, const TerminalAnswers& answers);

struct PicturePlacement {
  unsigned column = 0;
  unsigned row = 0;
  unsigned columns = 0;
  unsigned rows = 0;
  bool operator==(const PicturePlacement&) const = default;
};

// A picture in pixels leaves the bottom row free: a terminal scrolls when an image reaches it,
// and may keep the image in its scroll-back.
PicturePlacement placePicture(const TerminalSize& size, CellPixels cell, bool inPixels);

}  // namespace txr
