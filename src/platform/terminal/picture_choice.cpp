// The kitty protocol sends the picture losslessly and iTerm2's images are scaled by the
// terminal, so both come before sixels, whose palette the terminal may limit.
#include "platform/terminal/picture_choice.h"

namespace txr {

PictureOutput choosePictureOutput(const TerminalAnswers& answers, const TerminalIdentity& identity, ColourDepth depth) {
  PictureOutput output;
  output.colours = depth;
  if (identity.linuxConsole()) {
    output.symbols = SymbolSet::ConsoleBlocks;
    return output;
  }
  const bool inlineImages = !identity.multiplexer() && (identity.program == "iTerm.app" || identity.program == "WezTerm");
  if (answers.kittyGraphics) {
    output.protocol = PictureProtocol::Kitty;
  } else if (inlineImages) {
    output.protocol = PictureProtocol::Iterm2;
  } else if (answers.sixels) {
    output.protocol = PictureProtocol::Sixels;
  }
  return output;
}

std::string pictureErasure(PictureProtocol protocol) {
  // Every placement visible, and the image data with it.
  return protocol == PictureProtocol::Kitty ? "\x1b_Ga=d,d=A\x1b\\" : "";
}

}  // namespace txr
