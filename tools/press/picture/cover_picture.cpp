// The first size tried is the largest whose planes fit; a photograph whose packed pixels still
// exceed their capacity is tried again a fifth smaller each time.
#include "press/picture/cover_picture.h"

#include <algorithm>
#include <cmath>

#include "book/book_data.h"
#include "book/title_picture.h"
#include "press/picture/picture_file.h"

namespace txr::press {
namespace {

// Turns the bytes of an image file into a title picture within the format's limits. coverPicture
// decodes the image to grey, picks a scale, lets reducedPicture average it down and runs
// encodePicture as a trial. If that reports an error, the next try starts again from the full
// image at a smaller scale, so losses do not build up.
constexpr int shrinkTries = 12;

std::uint32_t planeBytes(unsigned width, unsigned height) {
  return picturePlanesBytes(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
}

}  // namespace

PictureImage reducedPicture(const GreyImage& image, unsigned width, unsigned height) {
  PictureImage picture{static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), {}};
  picture.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (unsigned y = 0; y < height; ++y) {
    // Each output row averages its own band of source rows: 10 rows reduced to 4 give bands 0-2,
    // 2-5, 5-7 and 7-10, end excluded. The max keeps a band from being empty, which would make the
    // divisor below 0.
    const std::size_t top = std::size_t{y} * image.height / height;
    const std::size_t bottom = std::max(top + 1, std::size_t{y + 1} * image.height / height);
    for (unsigned x = 0; x < width; ++x) {
      const std::size_t left = std::size_t{x} * image.width / width;
      const std::size_t right = std::max(left + 1, std::size_t{x + 1} * image.width / width);
      std::uint64_t sum = 0;
      for (std::size_t row = top; row < bottom; ++row) {
        for (std::size_t column = left; column < right; ++column) sum += image.pixels[row * image.width + column];
      }
      const std::uint64_t count = (bottom - top) * (right - left);
      // Scales the mean from 0-255 to 0-15, rounded to nearest: a mean of 128 gives (1920 + 127) /
      // 255 = 8.
      picture.pixels.push_back(static_cast<std::uint8_t>((sum * 15 + count * 255 / 2) / (count * 255)));
    }
  }
  return picture;
}

std::optional<PictureImage> coverPicture(const std::vector<std::uint8_t>& bytes, std::string& error) {
  const std::optional<GreyImage> image = decodeGreyImage(bytes, maxDecodedPixels, error);
  if (!image) return std::nullopt;
  // The 1.0 keeps a small image from being enlarged.
  double scale = std::min({1.0, static_cast<double>(maxPictureWidth) / image->width,
                           static_cast<double>(maxPictureHeight) / image->height});
  for (int attempt = 0; attempt < shrinkTries; ++attempt) {
    unsigned width = std::max(1u, static_cast<unsigned>(image->width * scale));
    unsigned height = std::max(1u, static_cast<unsigned>(image->height * scale));
    if (planeBytes(width, height) > picturePlanesCapacity) {
      // Plane size grows with the square of the scale, hence the root: planes of twice the
      // capacity shrink the scale by about 0.71.
      scale *= std::sqrt(static_cast<double>(picturePlanesCapacity) / static_cast<double>(planeBytes(width, height)));
      width = std::max(1u, static_cast<unsigned>(image->width * scale));
      height = std::max(1u, static_cast<unsigned>(image->height * scale));
      // Rounding can still leave the planes slightly too big, so the sides are trimmed a pixel at
      // a time.
      while (planeBytes(width, height) > picturePlanesCapacity) {
        width = std::max(1u, width - 1);
        height = std::max(1u, height - 1);
      }
    }
    PictureImage picture = reducedPicture(*image, width, height);
    if (encodePicture(picture).error.empty()) return picture;
    scale = scale * 4 / 5;
  }
  error = "the cover cannot be made small enough for the picture";
  return std::nullopt;
}

}  // namespace txr::press
