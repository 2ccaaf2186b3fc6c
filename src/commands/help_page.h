// The help page is the first screen of the running text: composed into video page 7 at
// margins 0 when reading begins and again after the picture, with the version text at the
// end of its last row.
#pragma once

namespace txr {

struct Reader;

inline constexpr char versionText[] = "1.56 JUL95";

// Composes into page 7 at margins 0 from now on.
void beginHelpPage(Reader& reader);
// Writes the version text into the help page and turns output back to page 0.
void endHelpPage(Reader& reader);

}  // namespace txr
