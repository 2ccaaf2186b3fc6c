// The emulated display as the monitor shows it: text mode as 720 x 400 pixels of 9 x 16
// cells from the font buffer, mode 12h as 640 x 480 pixels, every colour through the palette
// registers and the DAC. A pure function of the video state and the blink phase.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics_screen.h"
#include "platform/video_hardware.h"

namespace txr {

inline constexpr unsigned cellPixelWidth = 9;
inline constexpr unsigned cellPixelHeight = 16;
inline constexpr unsigned textPixelWidth = 80 * cellPixelWidth;
inline constexpr unsigned textPixelHeight = 25 * cellPixelHeight;

// Pixels as 0x00RRGGBB, row after row.
struct PixelImage {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint32_t> pixels;

  void resize(unsigned newWidth, unsigned newHeight);
  std::uint32_t at(unsigned x, unsigned y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const PixelImage&) const = default;
};

// Where the card's blink counter stands: blinking characters shown or not, cursor drawn or not.
struct BlinkPhase {
  bool charactersOn = true;
  bool cursorOn = true;
  bool operator==(const BlinkPhase&) const = default;
};

// What the frame shows that changes with the blink phase alone.
struct RenderedFrame {
  bool blinkingCharacters = false;
  bool cursorVisible = false;
};

// The VGA's counter runs with the frames: the cursor changes every 8, blinking characters
// every 16.
BlinkPhase blinkPhaseAtFrame(std::uint64_t frame);
// The first frame after `frame` at which a frame with these facts looks different; none
// when nothing on it blinks.
std::optional<std::uint64_t> nextBlinkChange(std::uint64_t frame, RenderedFrame facts);

RenderedFrame renderDisplay(const VideoHardware& video, BlinkPhase phase, PixelImage& image);

}  // namespace txr
