// The copy dialog: where the chosen range goes, to a printer device (cycled through LPT1 to
// LPT4 and PRN) or to the file the name field names.
#pragma once

#include <optional>

#include "core/copy_state.h"

namespace txr {

struct Reader;

// The target chosen with Enter; nothing after Escape.
std::optional<CopyTarget> copyDialog(Reader& reader);

}  // namespace txr
