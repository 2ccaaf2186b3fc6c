// What the reader leaves on the terminal's normal screen: the rows of the closing screen
// with their colours, and the shell's new default colours.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/frame_writer.h"
#include "platform/video_hardware.h"

namespace txr {

// Displayed rows 0 to `lastRow` as flowing text, each but the last ended by CR LF. Cells in
// attribute 07h, the shell's own look, come out in the terminal's default colours.
std::string shellRowsText(const VideoHardware& video, unsigned lastRow, const RenderStyle& style);

// Sets the terminal's default foreground and background to the colours of attributes 7 and
// 0: OSC 10 and 11, or the Linux console's palette sequences.
std::string defaultColoursSequence(const VideoHardware& video, bool linuxConsole);

}  // namespace txr
