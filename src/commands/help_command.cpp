// The page is only displayed, never composed here: page 7 keeps it from start-up on.
#include "commands/help_command.h"

#include "commands/input.h"
#include "core/reader.h"
#include "platform/bios_keys.h"
#include "platform/video_bios.h"

namespace txr {

KeyEvent showHelp(Reader& reader) {
  selectDisplayPage(reader.platform.video, 7);
  const KeyEvent event = waitEvent(reader);
  if (inputEnded(reader)) return event;
  selectDisplayPage(reader.platform.video, 0);
  return event;
}

CommandOutcome helpCommand(Reader& reader, KeyEvent) {
  const KeyEvent event = showHelp(reader);
  if (event.scanCode == keys::escape.scanCode || event.scanCode == keys::f1.scanCode) return CommandOutcome::stay();
  return CommandOutcome::chain(event);
}

}  // namespace txr
