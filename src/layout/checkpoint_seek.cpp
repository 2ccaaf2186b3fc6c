// The decoder's half comes from the book; this adds the layout's restart state.
#include "layout/checkpoint_seek.h"

#include "core/reader.h"
#include "layout/line_composer.h"
#include "layout/page_back_memo.h"

namespace txr {

// Only sets state: nothing is composed until control returns to the layout loop, which calls
// resumeLayout. `index` must name an entry of the checkpoint table.
void seekCheckpoint(Reader& reader, unsigned index, bool setTop) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  const std::uint32_t token = reader.book.checkpoints.tokens[index];
  layout.tokenNumber = token;
  composer.breakPoint.next.tokenNumber = token;
  if (setTop) layout.screen.lineStarts[0] = LineStart{token, 1, seekFormatState};
  layout.currentAttribute = attributes::Text;
  layout.positioning.endOfBook = false;
  seekDecoderToCheckpoint(reader.cursor, reader.book, index);
  notePageBackSeek(reader, index);
  composer.writePos = composer.textStart;
  composer.breakPoint.breakCell = composer.textStart;
  composer.breakPoint.valid = false;
  composer.linesComposed = 0;
  composer.breakPoint.next.charsRemaining = 0;
  composer.breakPoint.next.formatState = seekFormatState;
  layout.formatState = seekFormatState;
  // Bytes left over from the old place would otherwise be applied by resumeLayout at the new one.
  composer.pendingRemainder = {};
  composer.glueNext = true;
  // When a command run from emitLine has sought, finishLine sees this and returns Restart instead
  // of carrying the old line's tail over.
  layout.relayoutRequested = true;
}

}  // namespace txr
