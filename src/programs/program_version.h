// The version of this build's programs, as their --version prints it.
#pragma once

#include <string>
#include <string_view>

namespace txr {

// The program's name and the version, on one line.
std::string versionLine(std::string_view program);

}  // namespace txr
