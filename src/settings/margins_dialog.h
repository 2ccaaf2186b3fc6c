// The margins dialog (M).
#pragma once

#include <cstdint>
#include <optional>

#include "core/command_outcome.h"

namespace txr {

// Declares the margins editor, which yields the accepted pair or nothing, and the command that
// applies it.
struct Reader;

struct Margins {
  std::uint8_t left = 0;
  std::uint8_t right = 0;
};

std::optional<Margins> editMargins(Reader& reader);
CommandOutcome marginsCommand(Reader& reader, KeyEvent key);

}  // namespace txr
