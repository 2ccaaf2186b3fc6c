// The seek behind every backward move: to a checkpoint, with a target line for the silent
// re-layout to wait for.
#pragma once

namespace txr {

struct Reader;

// Seeks to the checkpoint from which the line before the top is reached, with the top as
// the target; false (nothing changed) when the top is the book's first line.
bool seekBeforeTop(Reader& reader);
// Seeks to `checkpoint` as the top and hides every line until the positioning's target.
void startTargetSeek(Reader& reader, unsigned checkpoint);

}  // namespace txr
