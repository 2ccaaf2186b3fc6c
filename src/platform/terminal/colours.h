// The colours a terminal can show: the nearest of xterm's 256 and of the 16 ANSI colours,
// the choice of colours on a terminal of only eight, and how many colours a terminal has.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/rgb_colour.h"

namespace txr {

// Ansi8: eight colours, and the bright half of the sixteen for characters in bold.
enum class ColourDepth : std::uint8_t { Monochrome, Ansi8, Ansi16, Xterm256, TrueColour };

// Perceived brightness, 0..255.
unsigned luminance(Rgb colour);
// The nearest entry of xterm's colour cube and grey ramp (16..255; the first 16 are the
// user's own and vary between terminals).
std::uint8_t nearestXterm256(Rgb colour);
// The nearest ANSI colour, numbered as ANSI numbers them (1 red, 4 blue; 8..15 bright).
std::uint8_t nearestAnsi16(Rgb colour);
// ANSI colour `number` (0..15) as the VGA shows it, which the nearest searches go by.
Rgb ansiColour(std::uint8_t number);

// A character colour on a background colour, and how many cells of a screen show the pair:
// all of them, and those with a character other than a blank.
struct ColourPair {
  Rgb foreground;
  Rgb background;
  unsigned cells = 0;
  unsigned characters = 0;
};

// The colours of an 8-colour terminal for the colours of the screens it shows, as ANSI
// numbers: a background one of the eight, a character colour one of the sixteen (the bright
// half in bold). Nearest colours alone would merge a box with its frame and the italics with
// the text, so the colours of a screen take distinct terminal colours, the backgrounds on
// more cells first, and so do the character colours on each background; each character keeps
// a lightness apart from its background both as the VGA's colours and as xterm's light grey
// show it. A colour keeps its terminal colour on later screens until another colour of such
// a screen takes it, so that the text keeps its look when a dialog opens.
class EightColourPalette {
 public:
  // Takes the colours of the next screen.
  void follow(std::span<const ColourPair> pairs);
  // A colour that the screens followed have not shown gets its nearest.
  std::uint8_t background(Rgb colour) const;
  std::uint8_t foreground(Rgb colour, Rgb background) const;

 private:
  std::array<std::optional<Rgb>, 8> backgrounds_{};
  // The character colours of each background.
  std::array<std::array<std::optional<Rgb>, 16>, 8> foregrounds_{};
};

struct Frame;
// Follows the frame's colours and puts into its cells the colours the palette gives them
// (each one of ansiColour's), so that the renderer needs only the nearest ANSI colour.
void fitToEightColours(Frame& frame, EightColourPalette& palette);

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
