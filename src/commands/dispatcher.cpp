// Outcomes run one after another until one returns to the layout or exits; the title stage
// decides what the first entries after a help page composition do.
#include "commands/dispatcher.h"

#include <utility>

#include "commands/help_page.h"
#include "commands/input.h"
#include "commands/position_memory.h"
#include "commands/scroll_step.h"
#include "core/reader.h"
#include "layout/auto_scroll.h"
#include "layout/screen_model.h"

namespace txr {
namespace {

// The position before the picture is shown again once the help page is composed anew.
CommandOutcome returnFromPicture(Reader& reader) {
  endHelpPage(reader);
  PositionMemory& memory = reader.commands.positions;
  loadPosition(reader, memory.slots[memory.previous]);
  std::swap(memory.current, memory.previous);
  return redisplayAtTop(reader);
}

// Once a copy has been written, the screen shown before the copy comes back with the margins
// in force.
CommandOutcome returnFromCopy(Reader& reader) {
  reader.commands.readerMode = ReaderMode::Reading;
  reader.copy.copyStage = CopyStage::None;
  const PositionRecord& position = reader.commands.positions.slots[reader.commands.positions.previous];
  reader.layout.screen.lineStarts[0] = position.top;
  reader.settings.notesMode = position.notesMode;
  return redisplayAtTop(reader);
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

// One row scrolls in; when the scrolling stops, the screen is an ordinary one again and the
// key that stopped it runs, or the dispatcher waits for one.
CommandLoopResult runAutoScroll(Reader& reader) {
  const ScrollStepReport report = scrollStep(reader);
  switch (report.kind) {
    case ScrollStepReport::Kind::RowDone:
      advanceScrollArea(reader);
      return CommandLoopResult::Continue;
    case ScrollStepReport::Kind::InputEnded:
      return runOutcomes(reader, CommandOutcome::inputEnded());
    case ScrollStepReport::Kind::Stopped:
      break;
  }
  clearBelowScreen(reader);
  reader.commands.readerMode = ReaderMode::Reading;
  if (report.stopKey == stopAndWait) return runOutcomes(reader, CommandOutcome::stay());
  return runOutcomes(reader, dispatchKey(reader, KeyEvent{report.stopKey, 0}));
}

}  // namespace

CommandOutcome dispatchKey(Reader& reader, KeyEvent key) { return lookupKey(*reader.upper.mainKeys, key.scanCode)(reader, key); }

CommandOutcome beepCommand(Reader& reader, KeyEvent) {
  beep(reader);
  return CommandOutcome::stay();
}

CommandLoopResult runCommand(Reader& reader) {
  CommandState& commands = reader.commands;
  if (commands.readerMode == ReaderMode::AutoScroll) return runAutoScroll(reader);
  if (commands.readerMode == ReaderMode::CopyFinished) return runOutcomes(reader, returnFromCopy(reader));
  if (commands.readerMode == ReaderMode::CopySelecting) return runOutcomes(reader, reader.upper.copySelectionStep(reader));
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
