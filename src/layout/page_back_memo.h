// A page back lays out the text from a checkpoint twice: once to count the lines up to the
// top, once to hide all but the last 25 of them and show those. The second pass starts from
// the moment the first kept nearest to the 25 lines, not from the checkpoint: from the start
// of a token on, the layout depends only on the layout state and the decoder's cursor.
#pragma once

#include <cstdint>

#include "core/reader.h"

namespace txr {

// Forgets every moment: the stream has been sought.
void forgetPageBackMemo(Reader& reader);
void keepPageBackMoment(Reader& reader);
// At the start of each token: keeps the moment when the counting pass has gone far enough
// since the last one.
inline void notePageBackMoment(Reader& reader) {
  const PositioningState& positioning = reader.layout.positioning;
  if (positioning.seekMode == SeekMode::AwaitTarget && positioning.pageBackActive &&
      reader.layout.composer.linesComposed >= reader.pageBackMemo.nextLines) {
    keepPageBackMoment(reader);
  }
}
// Chooses the latest kept moment at which at most `linesToHide` lines had been composed;
// false when none is nearer than the checkpoint (the caller seeks it again).
bool choosePageBackMoment(Reader& reader, std::uint16_t linesToHide);
// Once the layout has unwound to its loop: takes it back to the chosen moment, with the
// positioning as it now stands and as many fewer lines to hide as had been composed there.
void resumeAtPageBackMoment(Reader& reader);

}  // namespace txr
