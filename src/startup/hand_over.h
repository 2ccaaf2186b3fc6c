// The help page's composition into page 7 and the hand-over from the title screen to
// reading.
#pragma once

namespace txr {

struct Reader;

inline constexpr char versionText[] = "1.56 JUL95";

// Composes into page 7 at margins 0 from now on.
void beginHelpPage(Reader& reader);
// Writes the version text into the help page and turns output back to page 0.
void endHelpPage(Reader& reader);
// The first command entry: waits on the title screen (F1 shows the help page once) and
// readies a fresh screen at the line after the help page.
void titleHandOver(Reader& reader);

}  // namespace txr
