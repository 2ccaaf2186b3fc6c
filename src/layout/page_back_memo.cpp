// Hidden lines write only the layout state and the cursor, and a counting pass hides its
// lines exactly as the showing pass hides them, so a moment of the one is a moment of the
// other but for the positioning, which the showing pass has already set.
#include "layout/page_back_memo.h"

#include "core/reader.h"

namespace txr {
namespace {

const LayoutMoment& momentAt(const PageBackMemo& memo, unsigned index) {
  return memo.moments[index % pageBackMemoLines];
}

}  // namespace

void forgetPageBackMemo(Reader& reader) {
  reader.pageBackMemo.count = 0;
  // A moment before the first line is no nearer than the checkpoint.
  reader.pageBackMemo.nextLines = 1;
}

void keepPageBackMoment(Reader& reader) {
  PageBackMemo& memo = reader.pageBackMemo;
  memo.moments[memo.count % pageBackMemoLines] = LayoutMoment{reader.layout, reader.cursor};
  ++memo.count;
  memo.nextLines = static_cast<std::uint16_t>(reader.layout.composer.linesComposed + pageBackMomentSpacing);
}

bool choosePageBackMoment(Reader& reader, std::uint16_t linesToHide) {
  PageBackMemo& memo = reader.pageBackMemo;
  const unsigned oldest = memo.count > pageBackMemoLines ? memo.count - pageBackMemoLines : 0;
  for (unsigned index = memo.count; index > oldest; --index) {
    const std::uint16_t lines = momentAt(memo, index - 1).layout.composer.linesComposed;
    if (lines > linesToHide) continue;
    memo.chosen = index - 1;
    memo.linesToHide = static_cast<std::uint16_t>(linesToHide - lines);
    return true;
  }
  return false;
}

void resumeAtPageBackMoment(Reader& reader) {
  PageBackMemo& memo = reader.pageBackMemo;
  const LayoutMoment& moment = momentAt(memo, memo.chosen);
  const PositioningState positioning = reader.layout.positioning;
  // Lines cut at the width are counted as each pass composes them.
  const std::uint32_t forcedLineEnds = reader.layout.composer.forcedLineEnds;
  reader.layout = moment.layout;
  reader.cursor = moment.cursor;
  reader.layout.positioning = positioning;
  reader.layout.positioning.endOfBook = false;
  reader.layout.composer.forcedLineEnds = forcedLineEnds;
  reader.layout.composer.linesToHide = memo.linesToHide;
  reader.layout.screen.rowsOnScreen = 0;
  forgetPageBackMemo(reader);
}

}  // namespace txr
