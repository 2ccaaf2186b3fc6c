// The emulated VGA as data: text memory, bit planes, DAC, attribute palette and the
// CRT controller registers the reader programs. The core writes these directly, as it would
// on the real card; a backend presents them whenever the reader waits.
#pragma once

#include <array>
#include <cstdint>

#include "platform/plane_memory.h"

namespace txr {

inline constexpr std::uint32_t textMemoryBytes = 32768;
inline constexpr std::uint32_t textPageBytes = 4096;
inline constexpr std::uint32_t textPageCount = 8;
inline constexpr std::uint32_t fontBytes = 4096;    // 256 glyphs of 16 scan lines

struct DacColour {
  std::uint8_t red = 0;  // each 0..63
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const DacColour&) const = default;
};

enum class VideoMode : std::uint8_t { Text80x25 = 0x03, Graphics640x480 = 0x12 };

// Display combination codes answered by the video BIOS for the active display.
inline constexpr std::uint8_t displayVgaColour = 0x08;
inline constexpr std::uint8_t displayVgaMonochrome = 0x07;

struct CursorShape {
  std::uint8_t startLine = 6;  // bit 5 set hides the cursor
  std::uint8_t endLine = 7;
  bool hidden() const { return (startLine & 0x20) != 0; }
};

struct CursorPosition {
  std::uint8_t row = 0;
  std::uint8_t column = 0;
};

struct VideoHardware {
  std::array<std::uint8_t, textMemoryBytes> textMemory{};
  PlaneMemory planes;
  std::array<DacColour, 256> dac{};
  std::array<std::uint8_t, 16> paletteRegisters{};
  std::uint8_t borderColour = 0;
  VideoMode mode = VideoMode::Text80x25;

  // Sequencer and CRT controller.
  std::uint8_t mapMask = 0x0F;
  std::uint16_t startAddress = 0;     // in cells (words) from the start of text memory
  std::uint8_t presetRowScan = 0;
  std::uint16_t cursorLocation = 0;   // in cells from the start of text memory
  bool screenOff = false;

  // Video BIOS state.
  std::uint8_t displayedPage = 0;
  std::array<CursorPosition, textPageCount> pageCursors{};
  CursorShape cursorShape{};
  bool loadDefaultPaletteOnModeSet = true;
  std::array<std::uint8_t, fontBytes> font{};  // character block 0 as loaded

  // Answers fixed by the machine the backend presents.
  std::uint8_t activeDisplayCode = displayVgaColour;
  std::uint8_t miscStateFlags = 0;  // state table byte 2Dh: bit 1 grey summing, bit 2 mono

  // Counts every change to the font or mode, so a backend knows when to redraw everything.
  std::uint32_t generation = 0;
};

}  // namespace txr
