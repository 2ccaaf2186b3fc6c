// Measures the help page with the reader itself: the pressed book is started headless, F1
// shows the help page, and every cell of its 25 rows must be the one the help source asks for.
#pragma once

#include <string>

#include "press/source/display_stream.h"

namespace txr::press {

// Empty when the reader shows the help page of `stream` (the pressed display stream, help
// first) from the book in `folder`; otherwise what differs.
std::string checkHelpPage(const std::string& folder, const DisplayStream& stream);

}  // namespace txr::press
