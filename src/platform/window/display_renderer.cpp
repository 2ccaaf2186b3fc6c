// Text mode scans out like the CRT controller: scan line y of the picture is line
// (preset row scan + y) mod 16 of character row (preset row scan + y) / 16 counted from the
// display start, so a preset row scan lifts the whole text by that many lines and shows the
// top of the row below the 25th at the bottom.
#include "platform/window/display_renderer.h"

#include <algorithm>
#include <array>

#include "platform/rgb_colour.h"

namespace txr {
namespace {

// Turns the video state into pixels without keeping anything between calls. renderDisplay chooses
// between a black frame, the text renderer and the plane renderer; the last two first resolve the
// 16 attribute colours once per frame and then only look them up. The facts it returns say what on
// the frame can blink, and nextBlinkChange turns them into the next frame number worth rendering
// when the video state stays the same.
constexpr std::uint32_t textMemoryCells = textMemoryBytes / 2;
constexpr unsigned cursorBlinkFrames = 8;
constexpr unsigned characterBlinkFrames = 16;
constexpr unsigned lastScanLine = cellPixelHeight - 1;

using AttributePixels = std::array<std::uint32_t, 16>;

std::uint32_t packed(Rgb colour) {
  return static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

AttributePixels attributePixels(const VideoHardware& video) {
  AttributePixels colours{};
  for (unsigned index = 0; index < colours.size(); ++index) {
    // Two lookups: the palette register gives a DAC index, cut to 6 bits, and the DAC gives the
    // colour. Register value 0x14 thus shows DAC entry 20.
    colours[index] = packed(rgbOfDac(video.dac[video.paletteRegisters[index] & 63]));
  }
  return colours;
}

// The line-graphics codes carry their eighth column into the ninth so that frames join.
bool repeatsEighthColumn(std::uint8_t character) { return character >= 0xC0 && character <= 0xDF; }

struct CursorLines {
  bool shown = false;
  std::uint32_t cell = 0;
  unsigned first = 0;
  unsigned last = 0;
};

CursorLines cursorLines(const VideoHardware& video) {
  CursorLines cursor;
  if (video.cursorShape.hidden()) return cursor;
  cursor.first = video.cursorShape.startLine & 0x1F;
  // The end line is cut to 15, the last line of a cell, but the start line is not, so a start of
  // 20 lies behind any end and the cursor is not shown.
  cursor.last = std::min<unsigned>(video.cursorShape.endLine & 0x1F, lastScanLine);
  cursor.shown = cursor.first <= cursor.last;
  // Wrapped just as the scanned cells are, so the two numbers can be compared directly.
  cursor.cell = video.cursorLocation % textMemoryCells;
  return cursor;
}

RenderedFrame renderText(const VideoHardware& video, BlinkPhase phase, PixelImage& image) {
  image.resize(textPixelWidth, textPixelHeight);
  const AttributePixels colours = attributePixels(video);
  const CursorLines cursor = cursorLines(video);
  const unsigned presetRowScan = video.presetRowScan % cellPixelHeight;
  RenderedFrame facts;
  for (unsigned y = 0; y < textPixelHeight; ++y) {
    const unsigned scan = presetRowScan + y;
    const unsigned line = scan % cellPixelHeight;
    const std::uint32_t rowStart = video.startAddress + scan / cellPixelHeight * 80U;
    std::uint32_t* out = image.pixels.data() + static_cast<std::size_t>(y) * textPixelWidth;
    for (unsigned column = 0; column < 80; ++column, out += cellPixelWidth) {
      // A display start near the end of text memory carries on at cell 0, which also keeps both
      // reads below inside the array.
      const std::uint32_t cell = (rowStart + column) % textMemoryCells;
      const std::uint8_t character = video.textMemory[cell * 2];
      const std::uint8_t attribute = video.textMemory[cell * 2 + 1];
      const std::uint32_t foreground = colours[attribute & 0x0F];
      // Bit 7 means blinking, which leaves three bits for the background: 0x9E is colour 14 on
      // colour 1, blinking.
      const std::uint32_t background = colours[(attribute >> 4) & 0x07];
      const bool blinking = (attribute & 0x80) != 0;
      // Recorded whatever the phase is; otherwise a frame drawn while the characters are off would
      // seem to have nothing left to change.
      facts.blinkingCharacters = facts.blinkingCharacters || blinking;
      const bool isCursor = cursor.shown && cell == cursor.cell;
      // Set only if the cursor's cell is scanned out, so a cursor outside the displayed cells
      // causes no redraws.
      facts.cursorVisible = facts.cursorVisible || isCursor;
      unsigned bits = video.font[character * cellPixelHeight + line];
      // Widens eight dots to nine. A full row 0xFF becomes 0x1FF for code 0xC4 but 0x1FE for a
      // letter, whose ninth dot stays background.
      bits = bits << 1 | (repeatsEighthColumn(character) ? bits & 1 : 0);
      if (blinking && !phase.charactersOn) bits = 0;
      // Comes after the blink test so that the cursor still shows over a character that is blinked
      // off. All nine dots take the character's foreground colour.
      if (isCursor && phase.cursorOn && line >= cursor.first && line <= cursor.last) bits = 0x1FF;
      for (unsigned x = 0; x < cellPixelWidth; ++x) out[x] = (bits >> (8 - x)) & 1 ? foreground : background;
    }
  }
  return facts;
}

void renderPlanes(const VideoHardware& video, PixelImage& image) {
  image.resize(graphicsScreenWidth, graphicsScreenHeight);
  const AttributePixels colours = attributePixels(video);
  std::uint32_t* out = image.pixels.data();
  for (unsigned y = 0; y < graphicsScreenHeight; ++y) {
    for (unsigned x = 0; x < graphicsScreenWidth; ++x) *out++ = colours[colourNumberAt(video, x, y)];
  }
}

}  // namespace

void PixelImage::resize(unsigned newWidth, unsigned newHeight) {
  width = newWidth;
  height = newHeight;
  // Old pixels are not cleared, so each renderer has to write the whole image.
  pixels.resize(static_cast<std::size_t>(newWidth) * newHeight);
}

BlinkPhase blinkPhaseAtFrame(std::uint64_t frame) {
  // The cursor is on for frames 0 to 7 and off for 8 to 15; characters are on for 0 to 15 and off
  // for 16 to 31.
  return BlinkPhase{(frame / characterBlinkFrames) % 2 == 0, (frame / cursorBlinkFrames) % 2 == 0};
}

std::optional<std::uint64_t> nextBlinkChange(std::uint64_t frame, RenderedFrame facts) {
  // The character period is a multiple of the cursor's, so the cursor's changes cover both.
  if (!facts.blinkingCharacters && !facts.cursorVisible) return std::nullopt;
  const unsigned period = facts.cursorVisible ? cursorBlinkFrames : characterBlinkFrames;
  // Rounds up to the next multiple, strictly after the frame: with a cursor, 5 gives 8 and 8 gives
  // 16; with blinking characters alone, 20 gives 32.
  return (frame / period + 1) * period;
}

RenderedFrame renderDisplay(const VideoHardware& video, BlinkPhase phase, PixelImage& image) {
  const bool graphics = video.mode == VideoMode::Graphics640x480;
  if (video.screenOff) {
    // The black frame keeps the size of the current mode, and its empty facts mean that no blink
    // redraw is due.
    image.resize(graphics ? graphicsScreenWidth : textPixelWidth, graphics ? graphicsScreenHeight : textPixelHeight);
    std::fill(image.pixels.begin(), image.pixels.end(), 0);
    return RenderedFrame{};
  }
  if (!graphics) return renderText(video, phase, image);
  renderPlanes(video, image);
  return RenderedFrame{};
}

}  // namespace txr
