// A page back lays the text out from a checkpoint twice: once to count the lines up to the
// top, once to hide all but the last 25 of them and show those. From the start of a token on,
// the layout depends only on the layout state, the decoder's cursor, the margins and the
// notes mode, so both passes can start from a moment an earlier count from the same
// checkpoint kept: the count from the latest one before the top, the showing pass from the
// latest one before its first shown line.
#pragma once

#include <cstdint>

#include "core/reader.h"

namespace txr {

// The stream has been sought to `checkpoint`: the moments of another checkpoint, notes mode
// or text width are forgotten.
void notePageBackSeek(Reader& reader, unsigned checkpoint);
void keepPageBackMoment(Reader& reader);
// At the start of each token: keeps the moment when a counting pass has gone far enough
// since the last one.
inline void notePageBackMoment(Reader& reader) {
  const PositioningState& positioning = reader.layout.positioning;
  if (positioning.seekMode == SeekMode::AwaitTarget && positioning.pageBackActive &&
      reader.layout.composer.linesComposed >= reader.pageBackMemo.nextLines) {
    keepPageBackMoment(reader);
  }
}
// A page back's count has just sought its checkpoint: it goes on from the latest moment
// before its target, if one is kept.
void beginPageBackCount(Reader& reader);
// The count has found `linesToHide` lines before the first shown one: the showing pass
// starts from the latest moment at which at most that many lines had been composed; false
// when none is nearer than the checkpoint (the caller seeks it again).
bool choosePageBackMoment(Reader& reader, std::uint16_t linesToHide);
// At a restart: takes the layout back to the chosen moment when one is pending, with the
// positioning and the screen rows as they now stand; false when none is.
bool resumeAtPageBackMoment(Reader& reader);

}  // namespace txr
