// What the reader asks of the picture program: the graphics screen as greys, how the terminal
// shows it and where, as the bytes that go down the pipe between them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics_screen.h"
#include "platform/terminal/picture_choice.h"
#include "platform/terminal/picture_placement.h"

namespace txr {

struct PictureRequest {
  GreyImage image;
  PictureOutput output;
  PicturePlacement placement;
  CellPixels cell;
};

std::vector<std::uint8_t> encodePictureRequest(const PictureRequest& request);
// Nothing for bytes that are not one whole request: a picture larger than the graphics
// screen, or a size, protocol or colour depth outside their range.
std::optional<PictureRequest> decodePictureRequest(std::span<const std::uint8_t> bytes);

// The most bytes a request can have.
inline constexpr std::size_t pictureRequestLimit = 32 + std::size_t{graphicsScreenWidth} * graphicsScreenHeight;

}  // namespace txr
