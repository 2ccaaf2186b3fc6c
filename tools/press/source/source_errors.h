// The refusals of one reading of an input. Characters without a code are all gathered, so that
// one run names every one of them; any other problem ends the reading where it stands.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "press/source/display_stream.h"

namespace txr::press {

struct SourceErrors {
  std::vector<SourceError> list;  // in the order met
  explicit operator bool() const { return !list.empty(); }
  const SourceError& first() const { return list.front(); }
};

// A screenful of refusals, one a line as "PLACE: message", then how many more there are.
inline constexpr std::size_t shownSourceErrors = 20;
std::string describeSourceErrors(const SourceErrors& errors, const std::function<std::string(const SourceError&)>& place,
                                 std::size_t shown = shownSourceErrors);

}  // namespace txr::press
