// The help page is the first screen of the running text; reading begins right after it.
#include "startup/title_hand_over.h"

#include "commands/help_command.h"
#include "commands/help_page.h"
#include "commands/input.h"
#include "core/reader.h"
#include "layout/screen_model.h"
#include "platform/bios_keys.h"
#include "startup/fixed_colours.h"

namespace txr {

void titleHandOver(Reader& reader) {
  endHelpPage(reader);
  ScreenState& screen = reader.layout.screen;
  screen.lineStarts[0] = screen.lineStarts[screenRows];
  const KeyEvent first = waitEvent(reader);
  if (inputEnded(reader)) return;
  setReadingColours(reader);
  if (first.scanCode == keys::f1.scanCode) {
    showHelp(reader);
    if (inputEnded(reader)) return;
  }
  clearScrollArea(reader, blankCell);
  reader.layout.formatState = seekFormatState;
  screen.lineStarts[0].formatState = seekFormatState;
  reader.layout.composer.writePos = reader.layout.composer.textStart;
}

}  // namespace txr
