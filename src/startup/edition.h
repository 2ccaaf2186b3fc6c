// The edition file's parser: the texts compiled into a reader build, read from the file the
// press writes beside the book files.
#pragma once

#include <string>
#include <string_view>

#include "book/edition.h"

namespace txr {

struct EditionParseResult {
  Edition edition{};
  std::string error;  // "LINE: what is wrong", empty on success
};

// Reads the edition file the press writes beside the book files.
EditionParseResult parseEdition(std::string_view text);

}  // namespace txr
