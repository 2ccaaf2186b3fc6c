// The colour roles: each text role owns one DAC register (7 to 12), so recolouring a role
// recolours every cell that uses it at once.
#pragma once

namespace txr {

struct Reader;

// Loads the settings' palette block into DAC registers 7 to 14.
void writePaletteBlock(Reader& reader);
// Reads DAC registers 7 to 14 into the settings' palette block.
void readPaletteBlock(Reader& reader);

}  // namespace txr
