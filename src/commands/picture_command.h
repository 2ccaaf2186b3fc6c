// The title picture: shown full screen in 16 greys until the next event, after which the
// help page, which the graphics mode wiped, is composed again.
#pragma once

#include "core/command_outcome.h"

namespace txr {

struct Reader;

CommandOutcome pictureCommand(Reader& reader, KeyEvent key);
// Shows the picture and returns after the next key or mouse event with text mode, font and
// colours restored; the text pages must be drawn again.
void showPicture(Reader& reader);

}  // namespace txr
