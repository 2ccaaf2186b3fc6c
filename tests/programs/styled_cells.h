// The cells of a tmux pane with their looks, read back from capture-pane's SGR sequences, so
// that tests can ask for the colour of one cell whatever sequences tmux chose to write.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/colours.h"
#include "platform/video_hardware.h"

namespace txr::testing {

// Colours given by ANSI number count as the VGA shows them (ansiColour), a foreground in bold
// as its bright half.
struct StyledCell {
  std::string character;          // UTF-8
  std::optional<Rgb> foreground;  // none: the terminal's default
  std::optional<Rgb> background;
  bool blink = false;
  bool reverse = false;
};

using StyledRow = std::vector<StyledCell>;

// Splits the output of capture-pane -p -e into rows of cells.
std::vector<StyledRow> styledRows(std::string_view capture);

// The cell where `text` first starts in the rows, if it is there.
std::optional<StyledCell> cellStartingText(const std::vector<StyledRow>& rows, std::string_view text);

// The 8-bit colour of a 6-bit DAC value; "#rrggbb" as tmux shows a pane's default colours.
Rgb rgbOf(DacColour colour);
std::string hexColour(DacColour colour);
// One cell's look, for failure messages.
std::string describe(const StyledCell& cell);

}  // namespace txr::testing
