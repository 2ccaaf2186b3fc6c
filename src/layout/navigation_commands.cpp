// Moving forward is the layout going on; moving back is a target seek and a silent
// re-layout; Home and End find their chapter in the edition's index.
#include "layout/navigation_commands.h"

#include "core/reader.h"
#include "layout/chapter_index.h"
#include "layout/page_back_memo.h"
#include "layout/checkpoint_seek.h"
#include "layout/screen_model.h"
#include "layout/target_seek.h"

namespace txr {

CommandOutcome pageForward(Reader& reader, KeyEvent) {
  if (reader.layout.positioning.endOfBook) return CommandOutcome::stay();
  ScreenState& screen = reader.layout.screen;
  screen.rowsOnScreen = 0;
  blankRemainingRows(reader);
  // Zeroed again after the blanking, so the layout fills from the first row whatever count
  // blankRemainingRows leaves.
  screen.rowsOnScreen = 0;
  screen.lineStarts[0] = screen.lineStarts[screenRows];
  return CommandOutcome::resume();
}

CommandOutcome lineForward(Reader& reader, KeyEvent) {
  if (reader.layout.positioning.endOfBook) return CommandOutcome::stay();
  scrollScreenUp(reader);
  shiftLineStarts(reader);
  // One row short of full, so the layout going on has just the bottom row to compose.
  reader.layout.screen.rowsOnScreen = screenRows - 1;
  return CommandOutcome::resume();
}

CommandOutcome pageBack(Reader& reader, KeyEvent) {
  if (!seekBeforeTop(reader)) return CommandOutcome::stay();
  reader.layout.positioning.pageBackActive = true;
  // Has to follow seekBeforeTop, which stores the target: while recording, it picks the newest
  // kept moment whose token number is below the target's and empties the memo when none qualifies.
  beginPageBackCount(reader);
  return CommandOutcome::resume();
}

// Unlike pageBack this does not set pageBackActive, the flag that makes a target token met inside
// a hidden note switch to CountToTarget.
CommandOutcome lineBack(Reader& reader, KeyEvent) {
  if (!seekBeforeTop(reader)) return CommandOutcome::stay();
  return CommandOutcome::resume();
}

CommandOutcome chapterStart(Reader& reader, KeyEvent) {
  const unsigned chapter = chapterAt(reader, reader.layout.screen.lineStarts[0]);
  seekCheckpoint(reader, chapterBoundary(reader, chapter), true);
  // The layout goes on from the chapter's own checkpoint, so no target is needed; zero rows let it
  // fill the whole screen.
  reader.layout.screen.rowsOnScreen = 0;
  return CommandOutcome::resume();
}

CommandOutcome chapterEnd(Reader& reader, KeyEvent) {
  if (reader.layout.positioning.endOfBook) return CommandOutcome::stay();
  const unsigned chapter = chapterAt(reader, reader.layout.screen.lineStarts[0]);
  const std::uint8_t next = chapterBoundary(reader, chapter + 1);
  if (next <= 1) return CommandOutcome::stay();
  reader.layout.positioning.target = LineStart{reader.book.checkpoints.tokens[next], 1, seekFormatState};
  startTargetSeek(reader, next - 1U);
  // The chapter boundary serves as the target here, as the old top line does in pageBack.
  reader.layout.positioning.pageBackActive = true;
  return CommandOutcome::resume();
}

}  // namespace txr
