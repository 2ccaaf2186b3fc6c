// Feeds arbitrary bytes to the press as a title picture file (PNG or PGM, by its signature)
// and encodes what it accepts: a picture read is within the format's size and has one grey
// of 0 to 15 per pixel; the encoder writes it or names the capacity it overruns.
#include <cstdint>
#include <string>
#include <vector>

#include "press/encoding/picture_encoder.h"
#include "press/picture/picture_file.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto picture = txr::press::readPictureBytes(std::vector<std::uint8_t>(data, data + size), error);
  if (!picture) {
    check(!error.empty());
    return 0;
  }
  check(txr::press::pictureSizeFault(picture->width, picture->height).empty());
  check(picture->pixels.size() == std::size_t{picture->width} * picture->height);
  for (const std::uint8_t grey : picture->pixels) check(grey <= 15);
  const txr::press::PictureEncoding encoded = txr::press::encodePicture(*picture);
  check(!encoded.file.empty() || !encoded.error.empty());
  return 0;
}
