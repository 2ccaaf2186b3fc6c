// The exit menu: quit, exit after saving, or exit after saving keeping the colours.
#pragma once

#include <optional>

#include "core/command_outcome.h"

namespace txr {

struct Reader;

std::optional<unsigned> runExitMenu(Reader& reader, unsigned firstItem);
// Esc and Q open the menu on "Quit", E on "Exit".
CommandOutcome exitCommand(Reader& reader, KeyEvent key);

}  // namespace txr
