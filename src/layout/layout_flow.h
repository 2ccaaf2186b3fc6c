// How a layout step ends: go on with the next token, start again from where a command or
// a positioning has sought the stream (or from a moment of the layout kept earlier), or leave
// for the exit path.
#pragma once

#include <cstdint>

namespace txr {

enum class LayoutFlow : std::uint8_t { Continue, Restart, Exit };

// Why a line ends, which decides how the positioning treats it.
enum class LineEnd : std::uint8_t {
  Fits,           // endLine with the text inside the line, or a forced end at the limit
  SpaceAtLimit,   // placeSpace landing in or just after the last text cell
  EndOverrun,     // endLine after the text ran past the limit
  SpaceOverrun,   // placeSpace after the text ran past the limit
  HyphenOverrun,  // markBreakAfter with the hyphen outside the text columns
};

}  // namespace txr
