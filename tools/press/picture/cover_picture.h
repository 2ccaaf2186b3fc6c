// An EPUB's cover image as the book's title picture: reduced, its proportions kept, until it
// fits the picture's limits (640 x 479 pixels, the planes' bytes, the packed bytes).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "press/encoding/picture_encoder.h"
#include "press/picture/grey_image.h"

namespace txr::press {

// Area averages of the image's greys at the new size, in the picture's 16 greys.
PictureImage reducedPicture(const GreyImage& image, unsigned width, unsigned height);

// Nothing, with `error` set, for an image that cannot be read.
std::optional<PictureImage> coverPicture(const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace txr::press
