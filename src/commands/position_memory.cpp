// A top line inside a shown note or continuing a verse line cannot be resumed directly (the
// note's saved state and the verse's indent are not in the line start), so those screens are
// laid out again from the checkpoint before them.
#include "commands/position_memory.h"

#include <algorithm>
#include <utility>

#include "commands/input.h"
#include "core/reader.h"
#include "layout/checkpoint_seek.h"
#include "layout/formatting_codes.h"
#include "layout/margins.h"
#include "layout/notes.h"
#include "layout/target_seek.h"

namespace txr {

PositionRecord currentPosition(const Reader& reader) {
  return PositionRecord{reader.layout.screen.lineStarts[0], reader.settings.notesMode, reader.settings.leftMargin,
                        reader.settings.rightMargin};
}

void rememberPosition(Reader& reader) {
  PositionMemory& memory = reader.commands.positions;
  memory.slots[memory.current] = currentPosition(reader);
  std::swap(memory.current, memory.previous);
}

void loadPosition(Reader& reader, const PositionRecord& position) {
  reader.layout.screen.lineStarts[0] = position.top;
  reader.settings.notesMode = position.notesMode;
  applyMargins(reader, position.leftMargin, position.rightMargin);
}

namespace {

// Decodes forward from the checkpoint of the top to its token and keeps the rest of that
// token, so the screen starts exactly at the old top character.
void resumeAtTop(Reader& reader) {
  LayoutState& layout = reader.layout;
  const LineStart top = layout.screen.lineStarts[0];
  const int checkpoint = findCheckpoint(reader.book.checkpoints, top.tokenNumber, top.charsRemaining);
  seekCheckpoint(reader, static_cast<unsigned>(std::max(checkpoint, 0)), false);
  std::span<const std::uint8_t> text;
  while (layout.tokenNumber < top.tokenNumber) {
    const Token token = decodeNextToken(reader.cursor, reader.book);
    text = wordText(reader.book, wordNumberOf(reader.book, token));
    ++layout.tokenNumber;
  }
  if (!text.empty()) {
    const std::size_t remaining = std::min<std::size_t>(top.charsRemaining, text.size());
    layout.composer.pendingRemainder = text.subspan(text.size() - remaining);
    layout.composer.pendingInMarkString = !isWordLike(text[0]);
  }
  layout.formatState = top.formatState;
  layout.currentAttribute = attributeForStyles(top.formatState);
}

}  // namespace

CommandOutcome redisplayAtTop(Reader& reader) {
  LayoutState& layout = reader.layout;
  PositioningState& positioning = layout.positioning;
  const FormatState topState = layout.screen.lineStarts[0].formatState;
  const bool inNote = topState & style_bits::NoteStyle;
  const bool continuation = topState & line_flags::ContinuationLine;
  // A top inside a shown note or on a continued verse row may lie where reading forward
  // begins no line (a margins change keeps the top word in the top row), so the screen is
  // laid out again the way the margins change lays it out, which starts it at the top word.
  positioning.relayoutInNote = inNote && reader.settings.notesMode == notesShown;
  positioning.relayoutContinuation = continuation;
  bool laidOutAgain = false;
  if (inNote || continuation) {
    if (inNote) positioning.noteTopResync = true;
    laidOutAgain = seekBeforeTop(reader);
  }
  if (!laidOutAgain) {
    // Resumed directly: no positioning will meet the markers and clear them.
    positioning.noteTopResync = false;
    positioning.relayoutInNote = false;
    positioning.relayoutContinuation = false;
    resumeAtTop(reader);
  }
  layout.screen.rowsOnScreen = 0;
  return CommandOutcome::resume();
}

CommandOutcome redisplayInNewNotesMode(Reader& reader) {
  const FormatState topState = reader.layout.screen.lineStarts[0].formatState;
  if (topState & (style_bits::NoteStyle | line_flags::ContinuationLine)) return redisplayAtTop(reader);
  PositioningState& positioning = reader.layout.positioning;
  positioning.relayoutAtLine = seekBeforeTop(reader);
  if (!positioning.relayoutAtLine) resumeAtTop(reader);
  reader.layout.screen.rowsOnScreen = 0;
  return CommandOutcome::resume();
}

CommandOutcome returnToPrevious(Reader& reader, KeyEvent) {
  PositionMemory& memory = reader.commands.positions;
  // Nothing to return to until a jump has filled the slot the previous reference names; the
  // picture fills one slot without being a jump.
  if (memory.slots[memory.previous].top.tokenNumber == 0) {
    beep(reader);
    return CommandOutcome::stay();
  }
  memory.slots[memory.current] = currentPosition(reader);
  loadPosition(reader, memory.slots[memory.previous]);
  std::swap(memory.current, memory.previous);
  return redisplayAtTop(reader);
}

}  // namespace txr
