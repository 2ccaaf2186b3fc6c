// The graphics screen drawn into its place in the terminal through libchafa: in pixels by the
// chosen protocol, or in block symbols of the terminal's colours. Only the picture program
// links it.
#pragma once

#include <string>

#include "platform/graphics_screen.h"
#include "platform/terminal/picture_choice.h"
#include "platform/terminal/picture_placement.h"

namespace txr {

// The bytes that draw `image` over the placement's cells; the style is reset after them.
std::string pictureBytes(const GreyImage& image, const PictureOutput& output, const PicturePlacement& placement,
                         CellPixels cell);

}  // namespace txr
