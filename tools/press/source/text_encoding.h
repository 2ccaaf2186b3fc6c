// The press reads its texts as UTF-8. A text in another encoding is refused at the first
// byte UTF-8 cannot hold, with the way to convert it, before any of it is taken for words.
#pragma once

#include <optional>
#include <string_view>

#include "press/source/display_stream.h"

namespace txr::press {

std::optional<SourceError> findEncodingError(std::string_view text);

}  // namespace txr::press
