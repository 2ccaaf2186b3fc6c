// Whether a tmux pane shows the title picture: its greys come out as many different grey
// colours, more than any text screen of the reader uses.
#pragma once

#include <string_view>

#include "support/tmux_pane.h"

namespace txr::testing {

// The different grey colours (xterm's 256 or 24-bit) that a coloured capture's cells use.
unsigned greysIn(std::string_view colouredCapture);
// Polls until the pane shows at least eight greys; false when it did not within the timeout.
bool waitForPicture(const TmuxPane& pane);

}  // namespace txr::testing
