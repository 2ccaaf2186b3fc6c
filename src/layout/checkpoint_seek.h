// Restarting decoder and layout at a checkpoint: the only way the stream moves other than
// forward.
#pragma once

namespace txr {

struct Reader;

// With `setTop`, the checkpoint also becomes the screen's top line.
void seekCheckpoint(Reader& reader, unsigned index, bool setTop);

}  // namespace txr
