// The hand-over from the title screen to reading, run by the command loop's first entry once
// the help page is composed.
#pragma once

namespace txr {

struct Reader;

// Waits on the title screen (F1 shows the help page once) and readies a fresh screen at the
// line after the help page.
void titleHandOver(Reader& reader);

}  // namespace txr
