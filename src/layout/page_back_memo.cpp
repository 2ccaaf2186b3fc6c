// Hidden lines write only the layout state, the top line start and the cursor, and a pass
// hides its lines the same way whatever its target, so a moment of one pass is a moment of
// every pass from its checkpoint but for the positioning and the rows shown.
#include "layout/page_back_memo.h"

namespace txr {
namespace {

const LayoutMoment& momentAt(const PageBackMemo& memo, unsigned index) {
  return memo.moments[index % pageBackMemoLines];
}

unsigned oldestMoment(const PageBackMemo& memo) {
  return memo.count > pageBackMemoLines ? memo.count - pageBackMemoLines : 0;
}

void takeBack(Reader& reader, const LayoutMoment& moment, std::uint16_t linesToHide) {
  const PositioningState positioning = reader.layout.positioning;
  ScreenState screen = reader.layout.screen;
  screen.lineStarts[0] = moment.layout.screen.lineStarts[0];
  screen.rowsOnScreen = 0;
  // Lines cut at the width are counted as each pass composes them.
  const std::uint32_t forcedLineEnds = reader.layout.composer.forcedLineEnds;
  reader.layout = moment.layout;
  reader.cursor = moment.cursor;
  reader.layout.positioning = positioning;
  // As the seek that the moment stands for would have left it.
  reader.layout.positioning.endOfBook = false;
  reader.layout.screen = screen;
  reader.layout.composer.forcedLineEnds = forcedLineEnds;
  reader.layout.composer.linesToHide = linesToHide;
}

}  // namespace

void notePageBackSeek(Reader& reader, unsigned checkpoint) {
  PageBackMemo& memo = reader.pageBackMemo;
  const ComposerState& composer = reader.layout.composer;
  memo.pending = false;
  if (memo.checkpoint != checkpoint || memo.notesMode != reader.settings.notesMode ||
      memo.textStart != composer.textStart || memo.textWidth != composer.textWidth) {
    memo.count = 0;
    memo.checkpoint = static_cast<std::uint8_t>(checkpoint);
    memo.notesMode = reader.settings.notesMode;
    memo.textStart = composer.textStart;
    memo.textWidth = composer.textWidth;
  }
  // A note break still pending from before the seek is the one state a checkpoint does not
  // reset, and scrolling by itself writes the bottom line start: such passes keep nothing.
  memo.recording = reader.layout.notes.noteBreakToken == 0 && reader.commands.readerMode != ReaderMode::AutoScroll;
  // A moment before the first line is no nearer than the checkpoint.
  memo.nextLines = 1;
}

void keepPageBackMoment(Reader& reader) {
  PageBackMemo& memo = reader.pageBackMemo;
  if (!memo.recording) {
    memo.nextLines = hideUntilTarget;
    return;
  }
  if (memo.moments.empty()) memo.moments.resize(pageBackMemoLines);
  memo.moments[memo.count % pageBackMemoLines] = LayoutMoment{reader.layout, reader.cursor};
  ++memo.count;
  memo.nextLines = static_cast<std::uint16_t>(reader.layout.composer.linesComposed + pageBackMomentSpacing);
}

void beginPageBackCount(Reader& reader) {
  PageBackMemo& memo = reader.pageBackMemo;
  const PositioningState& positioning = reader.layout.positioning;
  if (!memo.recording) return;
  for (unsigned index = memo.count; index > oldestMoment(memo); --index) {
    const LayoutMoment& moment = momentAt(memo, index - 1);
    // The count reaches the moment before its target token, where nothing depends on the target.
    if (moment.layout.tokenNumber >= positioning.target.tokenNumber) continue;
    memo.count = index;
    memo.chosen = index - 1;
    memo.linesToHide = static_cast<std::uint16_t>(hideUntilTarget - moment.layout.composer.linesComposed);
    memo.pending = true;
    memo.nextLines = static_cast<std::uint16_t>(moment.layout.composer.linesComposed + pageBackMomentSpacing);
    return;
  }
  memo.count = 0;
}

bool choosePageBackMoment(Reader& reader, std::uint16_t linesToHide) {
  PageBackMemo& memo = reader.pageBackMemo;
  for (unsigned index = memo.count; index > oldestMoment(memo); --index) {
    const std::uint16_t lines = momentAt(memo, index - 1).layout.composer.linesComposed;
    if (lines > linesToHide) continue;
    memo.chosen = index - 1;
    memo.linesToHide = static_cast<std::uint16_t>(linesToHide - lines);
    memo.pending = true;
    return true;
  }
  return false;
}

bool resumeAtPageBackMoment(Reader& reader) {
  PageBackMemo& memo = reader.pageBackMemo;
  if (!memo.pending) return false;
  memo.pending = false;
  takeBack(reader, momentAt(memo, memo.chosen), memo.linesToHide);
  return true;
}

}  // namespace txr
