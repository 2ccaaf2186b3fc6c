// N cycles 1 -> 2 -> 1 and goes from hidden to full; 0 then N hides the notes.
#include "commands/small_commands.h"

#include "commands/input.h"
#include "commands/position_memory.h"
#include "core/reader.h"
#include "layout/notes.h"
#include "platform/bios_keys.h"
#include "platform/video_bios.h"

namespace txr {

// Changes the notes mode or shows the help page. The two notes handlers store the new mode before
// redisplayAtTop, so the layout reads it; helpCommand closes on Escape or F1 and chains other
// events as commands.
CommandOutcome cycleNotesMode(Reader& reader, KeyEvent) {
  std::uint8_t& mode = reader.settings.notesMode;
  mode = mode == notesHidden ? notesShown : mode >= notesShown ? notesMarked : static_cast<std::uint8_t>(mode + 1);
  return redisplayAtTop(reader, true);
}

CommandOutcome zeroPrefix(Reader& reader, KeyEvent) {
  const KeyEvent next = waitEvent(reader);
  // The event after the prefix is used up even when it is not N: it beeps and is not run as a
  // command.
  if (next.scanCode != 0x31) {
    beep(reader);
    return CommandOutcome::stay();
  }
  reader.settings.notesMode = notesHidden;
  return redisplayAtTop(reader, true);
}

KeyEvent showHelp(Reader& reader) {
  selectDisplayPage(reader.platform.video, 7);
  const KeyEvent event = waitEvent(reader);
  // Page 0 is shown again before returning, so a chained command starts with it on screen.
  selectDisplayPage(reader.platform.video, 0);
  return event;
}

CommandOutcome helpCommand(Reader& reader, KeyEvent) {
  const KeyEvent event = showHelp(reader);
  if (event.scanCode == keys::escape.scanCode || event.scanCode == keys::f1.scanCode) return CommandOutcome::stay();
  return CommandOutcome::chain(event);
}

}  // namespace txr
