// The chapters a source names, in order: each starts at a boundary of the display stream.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "press/source/display_stream.h"

namespace txr::press {

struct ChapterMark {
  std::optional<std::string> title;  // UTF-8, as the source writes it
  SourcePosition at;
};

using ChapterList = std::vector<ChapterMark>;

}  // namespace txr::press
