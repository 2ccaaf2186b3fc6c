// The colours a terminal can show: the nearest of xterm's 256 and of the 16 ANSI colours,
// and how many colours a terminal has.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/rgb_colour.h"

namespace txr {

enum class ColourDepth : std::uint8_t { Monochrome, Ansi16, Xterm256, TrueColour };

// Perceived brightness, 0..255.
unsigned luminance(Rgb colour);
// The nearest entry of xterm's colour cube and grey ramp (16..255; the first 16 are the
// user's own and vary between terminals).
std::uint8_t nearestXterm256(Rgb colour);
// The nearest ANSI colour, numbered as ANSI numbers them (1 red, 4 blue; 8..15 bright).
std::uint8_t nearestAnsi16(Rgb colour);

// What terminfo says of the terminal's colours: its colour count (-1 unknown) and the RGB
// and Tc flags that announce 24-bit colour.
struct TerminfoColours {
  int colourCount = -1;
  bool rgbFlag = false;
  bool tcFlag = false;
  bool backgroundColourErase = false;  // bce: erasing fills with the current background
};

ColourDepth chooseColourDepth(std::string_view colorTermVariable, const TerminfoColours& terminfo);

}  // namespace txr
