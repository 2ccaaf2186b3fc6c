// The colours of the palette indexes outside the text roles: the title screen's and the
// dialogs', fixed at start-up and changed once when reading begins.
#pragma once

namespace txr {

struct Reader;

// Palette registers 0..15 point at their own DAC registers; DAC 1 to 6 and 15 get their colours.
void setFixedColours(Reader& reader);
// The title screen's two colours that reading uses differently.
void setReadingColours(Reader& reader);
// In monochrome mode, the grey versions of the text roles' colours.
void applyMonochromeColourSets(Reader& reader);

}  // namespace txr
