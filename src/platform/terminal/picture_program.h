// The title picture drawn by the picture program (txr314-picture), which holds libchafa, so
// that the reader itself neither links nor loads it: the request goes to the program's
// standard input and the bytes that draw the picture come back from its standard output.
#pragma once

#include <string>

#include "platform/terminal/picture_request.h"

namespace txr {

// The bytes that draw the picture, or none when the program cannot be run, fails or takes
// longer than a few seconds.
std::string pictureBytesFromProgram(const std::string& program, const PictureRequest& request);

}  // namespace txr
