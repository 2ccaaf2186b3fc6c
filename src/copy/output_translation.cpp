// The font's quotation marks, dashes and accented capitals become their plain look; the copy
// form then stars whatever a plain text line cannot hold.
#include "copy/output_translation.h"

namespace txr {
namespace {

constexpr std::uint8_t lineCharacter = 0xC4;

std::uint8_t plainLook(std::uint8_t character) {
  switch (character) {
    case 0xA9:
    case 0xAA: return '"';
    case 0xC5: return lineCharacter;
    case 0x9D: return ' ';
    case 0xDF: return 'A';
    case 0xDE: return 'O';
    case 0xE0: return 'E';
    case 0xDD: return lineCharacter;
    default: return character;
  }
}

}  // namespace

std::uint8_t translateForOutput(std::uint8_t character, OutputForm form) {
  const std::uint8_t plain = plainLook(character);
  if (form == OutputForm::Display || plain == lineCharacter) return plain;
  return plain < 0x20 || plain >= 0x9D ? '*' : plain;
}

void translateForDisplay(std::span<ScreenCell> cells) {
  for (ScreenCell& cell : cells) {
    cell = static_cast<ScreenCell>((cell & 0xFF00) | translateForOutput(cellCharacter(cell), OutputForm::Display));
  }
}

}  // namespace txr
