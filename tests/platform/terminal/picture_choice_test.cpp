// Which way each terminal shows the picture, from what it answered and how it is named.
#include "platform/terminal/picture_choice.h"

#include <gtest/gtest.h>

namespace txr {
namespace {

// A terminal that answered the attributes query but lacks a protocol. That differs from the empty
// TerminalAnswers of the silent terminals below, where attributesSeen is not set.
TerminalAnswers answered(bool sixels, bool kitty) {
  TerminalAnswers answers;
  answers.attributesSeen = true;
  answers.sixels = sixels;
  answers.kittyGraphics = kitty;
  return answers;
}

TEST(PictureChoice, TheBestProtocolTheTerminalAnsweredForElseSymbolsInItsColours) {
  struct Case {
    const char* name;
    TerminalAnswers answers;
    TerminalIdentity identity;
    ColourDepth depth;
    PictureOutput expected;
  };
  // The entries fix the order of preference: Kitty graphics win over sixels, and a known iTerm2 or
  // WezTerm name wins over plain sixels. The name alone is not enough: under screen the variable
  // still says iTerm.app, but the terminal answered without sixels, so symbols are drawn. The
  // Linux console gets its own symbol set.
  const Case cases[] = {
      {"kitty", answered(false, true), {"xterm-kitty", ""}, ColourDepth::TrueColour, {PictureProtocol::Kitty}},
      {"kitty with sixels too", answered(true, true), {"xterm-kitty", ""}, ColourDepth::TrueColour,
       {PictureProtocol::Kitty}},
      {"iTerm2", answered(true, false), {"xterm-256color", "iTerm.app"}, ColourDepth::TrueColour,
       {PictureProtocol::Iterm2}},
      {"WezTerm", answered(true, false), {"xterm-256color", "WezTerm"}, ColourDepth::TrueColour,
       {PictureProtocol::Iterm2}},
      {"a sixel xterm", answered(true, false), {"xterm", ""}, ColourDepth::Xterm256,
       {PictureProtocol::Sixels, ColourDepth::Xterm256}},
      {"sixels from tmux itself", answered(true, false), {"tmux-256color", "tmux"}, ColourDepth::Xterm256,
       {PictureProtocol::Sixels, ColourDepth::Xterm256}},
      {"iTerm2 seen through screen", answered(false, false), {"screen", "iTerm.app"}, ColourDepth::Xterm256,
       {PictureProtocol::Symbols, ColourDepth::Xterm256}},
      {"a truecolour terminal", answered(false, false), {"xterm-256color", ""}, ColourDepth::TrueColour,
       {PictureProtocol::Symbols, ColourDepth::TrueColour}},
      {"a silent terminal", TerminalAnswers{}, {"vt100", ""}, ColourDepth::Monochrome,
       {PictureProtocol::Symbols, ColourDepth::Monochrome}},
      {"the Linux console", TerminalAnswers{}, {"linux", ""}, ColourDepth::Ansi16,
       {PictureProtocol::Symbols, ColourDepth::Ansi16, SymbolSet::ConsoleBlocks}},
  };
  for (const Case& entry : cases) {
    const PictureOutput chosen = choosePictureOutput(entry.answers, entry.identity, entry.depth);
    EXPECT_EQ(chosen.protocol, entry.expected.protocol) << entry.name;
    // Colours and symbol set are compared only where symbols are drawn; for the other protocols
    // the test settles just the protocol, so the depth listed with the sixel entries is not
    // checked.
    if (chosen.protocol == PictureProtocol::Symbols) {
      EXPECT_EQ(chosen.colours, entry.expected.colours) << entry.name;
      EXPECT_EQ(chosen.symbols, entry.expected.symbols) << entry.name;
    }
  }
}

}  // namespace
}  // namespace txr
