// How the terminal shows the graphics screen: in real pixels by the best protocol it answered
// for, or else in block symbols of the colours it has.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/colours.h"
#include "platform/terminal/terminal_probe.h"

namespace txr {

enum class PictureProtocol : std::uint8_t { Symbols, Sixels, Kitty, Iterm2 };

// The Linux console's font has only code page 437's blocks: the halves and the full block.
enum class SymbolSet : std::uint8_t { Blocks, ConsoleBlocks };

struct PictureOutput {
  PictureProtocol protocol = PictureProtocol::Symbols;
  ColourDepth colours = ColourDepth::TrueColour;  // of the symbols
  SymbolSet symbols = SymbolSet::Blocks;
  bool operator==(const PictureOutput&) const = default;
};

PictureOutput choosePictureOutput(const TerminalAnswers& answers, const TerminalIdentity& identity, ColourDepth depth);

// What takes a picture of the protocol off the screen besides clearing it: kitty images stay
// until they are deleted.
std::string pictureErasure(PictureProtocol protocol);

}  // namespace txr
