// The margins dialog (M) and the two-digit numbers the dialogs show.
#pragma once

#include <cstdint>
#include <optional>

#include "core/command_outcome.h"

namespace txr {

struct Reader;

struct Margins {
  std::uint8_t left = 0;
  std::uint8_t right = 0;
};

// Writes a value 0..99 as two digits in one attribute.
void printTwoDigits(Reader& reader, unsigned value, std::uint16_t row, std::uint16_t column, std::uint8_t attribute);
std::optional<Margins> editMargins(Reader& reader);
CommandOutcome marginsCommand(Reader& reader, KeyEvent key);

}  // namespace txr
