// The window backend's work for one frame (the text screen rendered into pixels, and the
// picture) against the terminal backend's for one screen update (the frame composed from
// the same display and the bytes that change it written), on a full screen of text that
// moves as automatic scrolling moves it: the window one scan line a frame, the terminal one
// row an update.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/frame_writer.h"
#include "platform/terminal/screen_frame.h"
#include "platform/video_bios.h"
#include "platform/window/display_renderer.h"

namespace {

using namespace txr;

// 179 rows of words in the text attributes, as the scrolling area holds them.
VideoHardware scrollingArea() {
  VideoHardware video;
  setVideoMode(video, VideoMode::Text80x25);
  setIdentityPalette(video);
  hideCursor(video);
  const std::string words = "The lamp itself was a tall cage of glass prisms around a burner no larger ";
  for (unsigned row = 0; row < 179; ++row) {
    for (unsigned column = 0; column < 80; ++column) {
      const unsigned cell = row * 80 + column;
      video.textMemory[cell * 2] = static_cast<std::uint8_t>(words[(cell + row * 7) % words.size()]);
      video.textMemory[cell * 2 + 1] = static_cast<std::uint8_t>(column < 12 || column > 68 ? 0x79 : 0x70 | (8 + row % 5));
    }
  }
  return video;
}

void BM_WindowTextFrame(benchmark::State& state) {
  VideoHardware video = scrollingArea();
  PixelImage image;
  unsigned frame = 0;
  for (auto _ : state) {
    video.presetRowScan = static_cast<std::uint8_t>(frame % 16);
    video.startAddress = static_cast<std::uint16_t>(frame / 16 % 150 * 80);
    benchmark::DoNotOptimize(renderDisplay(video, blinkPhaseAtFrame(frame), image));
    benchmark::DoNotOptimize(image.pixels.data());
    ++frame;
  }
}
BENCHMARK(BM_WindowTextFrame);

void BM_WindowPictureFrame(benchmark::State& state) {
  VideoHardware video;
  setVideoMode(video, VideoMode::Graphics640x480);
  for (unsigned plane = 0; plane < 4; ++plane) {
    for (unsigned i = 0; i < planeBytes; ++i) video.planes[plane][i] = static_cast<std::uint8_t>(i * (plane + 3));
  }
  PixelImage image;
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderDisplay(video, BlinkPhase{}, image));
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_WindowPictureFrame);

void BM_TerminalRowUpdate(benchmark::State& state) {
  VideoHardware video = scrollingArea();
  RenderStyle style;
  style.depth = ColourDepth::TrueColour;
  Frame shown;
  Frame next;
  std::string out;
  unsigned row = 0;
  composeFrame(video, 80, 25, shown);
  for (auto _ : state) {
    video.startAddress = static_cast<std::uint16_t>(++row % 150 * 80);
    composeFrame(video, 80, 25, next);
    out.clear();
    appendFrameUpdate(shown, next, style, out);
    std::swap(shown, next);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_TerminalRowUpdate);

}  // namespace

BENCHMARK_MAIN();
