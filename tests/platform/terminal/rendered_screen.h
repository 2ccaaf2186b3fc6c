// A terminal of 100 x 30 cells that shows what the renderer writes, frame after frame: the
// emulated display composed, the update from the last frame written and fed to libvterm.
#pragma once

#include <string>

#include "platform/terminal/frame_writer.h"
#include "vterm_terminal.h"

namespace txr::test {

inline constexpr unsigned renderedRows = 30;
inline constexpr unsigned renderedColumns = 100;
// Where the reader's 80 x 25 screen stands in it.
inline constexpr unsigned screenTop = (renderedRows - 25) / 2;
inline constexpr unsigned screenLeft = (renderedColumns - 80) / 2;

class RenderedScreen {
 public:
  explicit RenderedScreen(ColourDepth depth) { style_.depth = depth; }

  // Presents the video state; returns the bytes written.
  std::string present(const VideoHardware& video);
  // A cell of the reader's screen as the terminal shows it.
  ShownCell screenCell(unsigned row, unsigned column) const { return terminal.cell(screenTop + row, screenLeft + column); }

  VtermTerminal terminal{renderedRows, renderedColumns};

 private:
  RenderStyle style_;
  EightColourPalette eightColours_;
  Frame shown_;
  Frame next_;
};

}  // namespace txr::test
