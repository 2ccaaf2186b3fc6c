// DOS console output (the '$'-terminated string service), before and after the reader's screen.
#pragma once

#include <string_view>

namespace txr {

class Console {
 public:
  virtual ~Console() = default;
  virtual void write(std::string_view text) = 0;
};

}  // namespace txr
