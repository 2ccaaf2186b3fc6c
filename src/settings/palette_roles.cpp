// The block covers DAC 7 to 14; 13 and 14 belong to no role but travel with the settings.
#include "settings/palette_roles.h"

#include "core/reader.h"
#include "platform/video_bios.h"

namespace txr {

void writePaletteBlock(Reader& reader) { setDacBlock(reader.platform.video, 7, reader.settings.palette.registers); }

void readPaletteBlock(Reader& reader) { readDacBlock(reader.platform.video, 7, reader.settings.palette.registers); }

}  // namespace txr
