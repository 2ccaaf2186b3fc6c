// Title pictures from image files: PNG, JPEG and PGM (binary or plain), reduced to the 16
// greys the picture format shows; and PGM output for dump.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "press/encoding/picture_encoder.h"

namespace txr::press {

inline constexpr unsigned maxPictureWidth = 640;
inline constexpr unsigned maxPictureHeight = 479;

// Nothing, with `error` set, when the file cannot be read or the picture cannot be shown.
std::optional<PictureImage> readPicture(const std::string& path, std::string& error);
// The same for a file's bytes, PNG, JPEG or PGM by its signature.
std::optional<PictureImage> readPictureBytes(const std::vector<std::uint8_t>& bytes, std::string& error);
std::optional<PictureImage> readPgm(const std::vector<std::uint8_t>& bytes, std::string& error);
std::vector<std::uint8_t> writePgm(const PictureImage& image);

// Refuses a picture wider than 640, taller than 479, or with planes beyond their capacity.
std::string pictureSizeFault(unsigned width, unsigned height);

}  // namespace txr::press
