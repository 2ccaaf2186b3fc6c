// The press reads its texts as UTF-8. A text in another encoding is refused at the first
// byte UTF-8 cannot hold, with the way to convert it, before any of it is taken for words.
#pragma once

#include <optional>
#include <string_view>

#include "press/source/display_stream.h"

namespace txr::press {

struct EncodingFault {
  SourcePosition at;   // line and column, in characters, of the first byte UTF-8 cannot hold
  bool utf16 = false;  // the text starts with a UTF-16 byte order mark
};
std::optional<EncodingFault> findEncodingFault(std::string_view text);

// The refusal of a book's text file, with the conversion that mends it.
std::optional<SourceError> findEncodingError(std::string_view text);

}  // namespace txr::press
