// The version is the CMake project's, handed in by the build.
#include "programs/program_version.h"

namespace txr {

std::string versionLine(std::string_view program) { return std::string(program) + " " + TXR_VERSION + "\n"; }

}  // namespace txr
