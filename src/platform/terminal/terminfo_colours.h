// Reads a terminal type's colour capabilities from the terminfo database.
#pragma once

#include <string>

#include "platform/terminal/colours.h"

namespace txr {

// An unknown or missing terminal type reads as one without colours.
TerminfoColours terminfoColoursOf(const std::string& terminalType);

}  // namespace txr
