// PNG and JPEG images decoded to 8-bit greys (colour as its luminance), through libpng and
// libjpeg, for title pictures and EPUB covers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace txr::press {

struct GreyImage {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint8_t> pixels;  // row after row, 0 black to 255 white
};

// More pixels than any picture is reduced from (8192 x 8192).
inline constexpr std::uint64_t maxDecodedPixels = 1ull << 26;

bool isPngImage(const std::vector<std::uint8_t>& bytes);
bool isJpegImage(const std::vector<std::uint8_t>& bytes);

// Nothing, with `error` set, for an image that cannot be read or has more than `maxPixels`.
std::optional<GreyImage> decodeGreyImage(const std::vector<std::uint8_t>& bytes, std::uint64_t maxPixels, std::string& error);

}  // namespace txr::press
