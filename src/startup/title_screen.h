// The title screen shown while the book loads: a box with the title and author, the year,
// the loading line, and afterwards the two prompt rows.
#pragma once

namespace txr {

struct Reader;

void showTitleScreen(Reader& reader);
void showTitlePrompts(Reader& reader);

}  // namespace txr
