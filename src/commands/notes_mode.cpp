// N cycles 1 -> 2 -> 1 and goes from hidden to full; 0 then N hides the notes. Each change
// lays the screen out again at its top line, as reading forward lays it out in the new mode.
#include "commands/notes_mode.h"

#include "commands/input.h"
#include "commands/position_memory.h"
#include "core/reader.h"
#include "layout/notes.h"

namespace txr {

CommandOutcome cycleNotesMode(Reader& reader, KeyEvent) {
  std::uint8_t& mode = reader.settings.notesMode;
  mode = mode == notesHidden ? notesShown : mode >= notesShown ? notesMarked : static_cast<std::uint8_t>(mode + 1);
  return redisplayInNewNotesMode(reader);
}

CommandOutcome zeroPrefix(Reader& reader, KeyEvent) {
  const KeyEvent next = waitEvent(reader);
  if (inputEnded(reader)) return CommandOutcome::inputEnded();
  if (next.scanCode != 0x31) {
    beep(reader);
    return CommandOutcome::stay();
  }
  reader.settings.notesMode = notesHidden;
  return redisplayInNewNotesMode(reader);
}

}  // namespace txr
