// Refusals are listed in the order met, so the first lines name the first places to mend.
#include "press/source/source_errors.h"

namespace txr::press {

std::string describeSourceErrors(const SourceErrors& errors, const std::function<std::string(const SourceError&)>& place,
                                 std::size_t shown) {
  std::string out;
  for (std::size_t i = 0; i < errors.list.size() && i < shown; ++i) {
    out += place(errors.list[i]) + ": " + errors.list[i].message + "\n";
  }
  if (errors.list.size() > shown) out += "... and " + std::to_string(errors.list.size() - shown) + " more\n";
  return out;
}

}  // namespace txr::press
