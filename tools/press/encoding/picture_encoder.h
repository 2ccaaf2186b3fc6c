// The picture file: a grey image as the picture codes the loader decodes into bit planes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace txr::press {

struct PictureImage {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> pixels;  // row after row, one grey value 0..15 each
};

struct PictureEncoding {
  std::vector<std::uint8_t> file;
  std::uint32_t packedBytes = 0;
  std::string error;  // non-empty when the picture cannot be written
};

PictureEncoding encodePicture(const PictureImage& image);

}  // namespace txr::press
