// Moving forward is the layout going on; moving back is a seek and a silent re-layout.
#include "layout/navigation.h"

#include "commands/chapter_index.h"
#include "core/reader.h"
#include "layout/checkpoint_seek.h"
#include "layout/screen_model.h"

namespace txr {

// Sets up a pass that composes lines unseen until the target is met. The caller must have stored
// positioning.target already, since only the checkpoint is handed over here.
void startTargetSeek(Reader& reader, unsigned checkpoint) {
  PositioningState& positioning = reader.layout.positioning;
  positioning.checkpointInUse = static_cast<std::uint8_t>(checkpoint);
  seekCheckpoint(reader, checkpoint, true);
  // Mode, hide count and row count are written after the seek, so they hold whatever the seek
  // itself leaves in them.
  positioning.seekMode = SeekMode::AwaitTarget;
  reader.layout.composer.linesToHide = hideUntilTarget;
  reader.layout.screen.rowsOnScreen = 0;
}

bool seekBeforeTop(Reader& reader) {
  const LineStart top = reader.layout.screen.lineStarts[0];
  const CheckpointTable& checkpoints = reader.book.checkpoints;
  const int checkpoint = findCheckpoint(checkpoints, top.tokenNumber, top.charsRemaining);
  // A negative result has to be caught before the cast to unsigned, where it would become a huge
  // table index.
  if (checkpoint < 0) return false;
  // The top may stand exactly at a checkpoint (or at several equal ones, as at the end of a
  // small book): the line before it is reached from the last checkpoint before it.
  unsigned from = static_cast<unsigned>(checkpoint);
  while (from > 0 && top.tokenNumber <= checkpoints.tokens[from]) --from;
  // Entry 0 only stops the walk and is not sought from. With the top at token 500 and checkpoints
  // 2 and 3 both at 500, the walk goes from 3 down to 1, provided entry 1 lies below 500.
  if (from == 0) return false;
  reader.layout.positioning.target = top;
  startTargetSeek(reader, from);
  return true;
}

CommandOutcome pageForward(Reader& reader, KeyEvent) {
  if (reader.layout.positioning.endOfBook) return CommandOutcome::stay();
  ScreenState& screen = reader.layout.screen;
  screen.rowsOnScreen = 0;
  blankRemainingRows(reader);
  screen.rowsOnScreen = 0;
  // The entry after the last row holds the start of the line below the screen, which becomes the
  // new top.
  screen.lineStarts[0] = screen.lineStarts[screenRows];
  return CommandOutcome::resume();
}

CommandOutcome lineForward(Reader& reader, KeyEvent) {
  if (reader.layout.positioning.endOfBook) return CommandOutcome::stay();
  scrollScreenUp(reader);
  shiftLineStarts(reader);
  reader.layout.screen.rowsOnScreen = screenRows - 1;
  return CommandOutcome::resume();
}

CommandOutcome pageBack(Reader& reader, KeyEvent) {
  if (!seekBeforeTop(reader)) return CommandOutcome::stay();
  reader.layout.positioning.pageBackActive = true;
  return CommandOutcome::resume();
}

CommandOutcome lineBack(Reader& reader, KeyEvent) {
  if (!seekBeforeTop(reader)) return CommandOutcome::stay();
  return CommandOutcome::resume();
}

CommandOutcome chapterStart(Reader& reader, KeyEvent) {
  const unsigned chapter = chapterAt(reader, reader.layout.screen.lineStarts[0]);
  seekCheckpoint(reader, chapterBoundary(reader, chapter), true);
  reader.layout.screen.rowsOnScreen = 0;
  return CommandOutcome::resume();
}

CommandOutcome chapterEnd(Reader& reader, KeyEvent) {
  if (reader.layout.positioning.endOfBook) return CommandOutcome::stay();
  const unsigned chapter = chapterAt(reader, reader.layout.screen.lineStarts[0]);
  const std::uint8_t next = chapterBoundary(reader, chapter + 1);
  // The pass starts one checkpoint before the boundary, so next must be at least 2: with next = 5
  // it runs from checkpoint 4 to the token of checkpoint 5.
  if (next <= 1) return CommandOutcome::stay();
  reader.layout.positioning.target = LineStart{reader.book.checkpoints.tokens[next], 1, seekFormatState};
  startTargetSeek(reader, next - 1U);
  reader.layout.positioning.pageBackActive = true;
  return CommandOutcome::resume();
}

}  // namespace txr
