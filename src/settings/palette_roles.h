// The colour roles: each text role owns one DAC register (7 to 12), so recolouring a role
// recolours every cell that uses it at once; and the built-in colour sets of the roles.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/settings_block.h"

namespace txr {

struct Reader;

inline constexpr std::uint8_t firstPaletteRegister = 7;

struct ColourRole {
  std::string_view label;
  std::uint8_t hotKey;           // scan code
  std::uint8_t roleRegister;     // DAC register
  std::uint8_t roleBlockOffset;  // its red byte in the PaletteBlock
};

inline constexpr std::array<ColourRole, 6> colourRoles{{
    {"Text", 0x14, 9, 6},
    {"Italics", 0x17, 8, 3},
    {"Poetry", 0x19, 10, 9},
    {"Quotations", 0x10, 11, 12},
    {"Notes", 0x31, 12, 15},
    {"Background", 0x30, 7, 0},
}};

// The colour sets the editor steps through: ten, or the two grey ones in monochrome mode.
std::span<const PaletteBlock> defaultPalettes(bool monochrome);
// In monochrome mode start-up gives the current palette the grey set's text roles.
void applyMonochromeRoles(PaletteBlock& palette);
// The 18-bit number of a colour: red, green and blue as 6-bit digits.
std::uint32_t colourNumber(DacColour colour);

// Loads the settings' palette block into DAC registers 7 to 14.
void writePaletteBlock(Reader& reader);
// Reads DAC registers 7 to 14 into the settings' palette block.
void readPaletteBlock(Reader& reader);

}  // namespace txr
