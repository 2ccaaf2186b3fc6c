// Monochrome replaces three of the fixed colours and the text roles' default colours.
#include "startup/fixed_colours.h"

#include "core/reader.h"
#include "platform/video_bios.h"
#include "settings/palette_roles.h"

namespace txr {

// Loads the colour registers behind the screen attributes, first for the title screen and later
// for reading. The identity palette makes colour number n reach DAC register n, which the register
// numbers used here rely on. Components run from 0 to 63.
void setFixedColours(Reader& reader) {
  VideoHardware& video = reader.platform.video;
  const bool mono = reader.startup.monochrome;
  setIdentityPalette(video);
  setDacRegister(video, 1, DacColour{0, 49, 55});
  setDacRegister(video, 2, DacColour{36, 39, 24});
  setDacRegister(video, 3, mono ? DacColour{0, 0, 0} : DacColour{21, 63, 21});
  setDacRegister(video, 4, mono ? DacColour{60, 60, 60} : DacColour{58, 15, 15});
  setDacRegister(video, 5, DacColour{56, 46, 36});
  setDacRegister(video, 6, DacColour{58, 57, 0});
  setDacRegister(video, 15, DacColour{61, 56, 47});
}

void setReadingColours(Reader& reader) {
  VideoHardware& video = reader.platform.video;
  // Registers 2 and 5 are overwritten, so this must follow setFixedColours.
  setDacRegister(video, 2, DacColour{30, 30, 30});
  setDacRegister(video, 5, reader.startup.monochrome ? DacColour{60, 60, 60} : DacColour{42, 42, 42});
}

void applyMonochromeColourSets(Reader& reader) { applyMonochromeRoles(reader.settings.palette); }

}  // namespace txr
