// Outcomes run one after another until one returns to the layout or exits; the title stage
// decides what the first entries after a help page composition do.
#include "commands/dispatcher.h"

#include <utility>

#include "commands/help_page.h"
#include "commands/input.h"
#include "commands/position_memory.h"
#include "core/reader.h"

namespace txr {
namespace {

// The position before the picture is shown again once the help page is composed anew.
CommandOutcome returnFromPicture(Reader& reader) {
  endHelpPage(reader);
  PositionMemory& memory = reader.commands.positions;
  loadPosition(reader, memory.slots[memory.previous]);
  std::swap(memory.current, memory.previous);
  return redisplayAtTop(reader, true);
}

// Whatever a command returns once the input has ended, the loop is left as it stands.
CommandLoopResult runOutcomes(Reader& reader, CommandOutcome outcome) {
  while (true) {
    if (inputEnded(reader)) outcome = CommandOutcome::inputEnded();
    switch (outcome.kind) {
      case OutcomeKind::Resume:
        return CommandLoopResult::Continue;
      case OutcomeKind::Exit:
        reader.commands.exitCode = outcome.exitCode;
        reader.commands.exitReason = outcome.exitReason;
        return CommandLoopResult::Exit;
      case OutcomeKind::Chain:
        outcome = dispatchKey(reader, outcome.chainedKey);
        break;
      case OutcomeKind::Stay: {
        const KeyEvent key = waitEvent(reader);
        outcome = inputEnded(reader) ? CommandOutcome::inputEnded() : dispatchKey(reader, key);
        break;
      }
    }
  }
}

}  // namespace

CommandOutcome dispatchKey(Reader& reader, KeyEvent key) { return lookupKey(*reader.upper.mainKeys, key.scanCode)(reader, key); }

CommandOutcome beepCommand(Reader& reader, KeyEvent) {
  beep(reader);
  return CommandOutcome::stay();
}

CommandLoopResult runCommand(Reader& reader) {
  CommandState& commands = reader.commands;
  if (commands.pendingCommand != 0) {
    const std::uint8_t pending = commands.pendingCommand;
    commands.pendingCommand = 0;
    if (pending != 1) return runOutcomes(reader, dispatchKey(reader, KeyEvent{pending, 0}));
  }
  if (commands.titleStage == 1) {
    reader.upper.titleHandOver(reader);
    if (inputEnded(reader)) return runOutcomes(reader, CommandOutcome::inputEnded());
    reader.layout.screen.rowsOnScreen = 0;
    reader.layout.relayoutRequested = true;
    if (reader.book.picture.present) return runOutcomes(reader, dispatchKey(reader, KeyEvent{0x19, 0}));
    return CommandLoopResult::Continue;
  }
  if (commands.titleStage == 2) return runOutcomes(reader, returnFromPicture(reader));
  return runOutcomes(reader, CommandOutcome::stay());
}

}  // namespace txr
