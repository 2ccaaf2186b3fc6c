// The title picture's packed pixels, decoded once at load into four bit planes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "book/book_data.h"

namespace txr {

inline constexpr std::uint32_t picturePackedBytes = 20833;
inline constexpr std::uint16_t pictureMaxWidth = 640;
inline constexpr std::uint16_t pictureMaxHeight = 479;
inline constexpr std::size_t pictureCodeCount = 26;

struct PictureHeader {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::array<std::uint8_t, pictureCodeCount> codeValues{};
  std::uint32_t runMask = 0;  // bit k set: code k is a run length
};

std::uint16_t pictureBytesPerRow(std::uint16_t width);
// Bytes of the four bit planes of a picture of this size.
std::uint32_t picturePlanesBytes(std::uint16_t width, std::uint16_t height);
// Width 1 to 640, height at most 479, and planes that fit their 32,480 bytes.
bool pictureHeaderValid(const PictureHeader& header);
// False (and no picture) when the header lies outside the format.
bool decodePicture(const PictureHeader& header, std::span<const std::uint8_t> packed, TitlePicture& picture);

}  // namespace txr
