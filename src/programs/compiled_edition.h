// The edition file this build was made with, kept as text and read at start-up.
#pragma once

namespace txr {

extern const char compiledEditionText[];

}  // namespace txr
