// The edition file this build was made with, kept as its bytes and read at start-up through
// the same parser as a folder's edition.txt.
#pragma once

#include <string_view>

namespace txr {

extern const std::string_view compiledEditionText;

}  // namespace txr
