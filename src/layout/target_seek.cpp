// Moving back is a seek and a silent re-layout that hides lines until the target starts.
#include "layout/target_seek.h"

#include "core/reader.h"
#include "layout/checkpoint_seek.h"

namespace txr {

void startTargetSeek(Reader& reader, unsigned checkpoint) {
  PositioningState& positioning = reader.layout.positioning;
  positioning.checkpointInUse = static_cast<std::uint8_t>(checkpoint);
  seekCheckpoint(reader, checkpoint, true);
  positioning.seekMode = SeekMode::AwaitTarget;
  reader.layout.composer.linesToHide = hideUntilTarget;
  reader.layout.screen.rowsOnScreen = 0;
}

bool seekBeforeTop(Reader& reader) {
  const LineStart top = reader.layout.screen.lineStarts[0];
  const CheckpointTable& checkpoints = reader.book.checkpoints;
  const int checkpoint = findCheckpoint(checkpoints, top.tokenNumber, top.charsRemaining);
  if (checkpoint < 0) return false;
  // The top may stand exactly at a checkpoint (or at several equal ones, as at the end of a
  // small book): the line before it is reached from the last checkpoint before it.
  unsigned from = static_cast<unsigned>(checkpoint);
  while (from > 0 && top.tokenNumber <= checkpoints.tokens[from]) --from;
  if (from == 0) return false;
  reader.layout.positioning.target = top;
  startTargetSeek(reader, from);
  return true;
}

}  // namespace txr
