// The queries each kind of terminal is asked, and what its replies are taken to say.
#include "platform/terminal/terminal_probe.h"

#include <gtest/gtest.h>

namespace txr {
namespace {

TEST(TerminalProbe, TheQueriesEndWithTheAttributesAndSpareMultiplexersAndTheConsole) {
  const std::string xterm = probeQueries(TerminalIdentity{"xterm-256color", ""});
  // The attributes request comes last because terminals answer in order and almost all answer it:
  // its reply shows that no earlier one is still to come. Before it stand the cell size, the text
  // area in pixels and the state of mode 2026.
  EXPECT_EQ(xterm, "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[14t\x1b[?2026$p\x1b[c");
  // tmux and screen would take the graphics query for a window title.
  for (const TerminalIdentity& multiplexer : {TerminalIdentity{"tmux-256color", ""}, TerminalIdentity{"screen", ""},
                                              TerminalIdentity{"xterm-256color", "tmux"}}) {
    // Either field is enough to name a multiplexer: the last case has an xterm type and is known
    // by its program alone.
    EXPECT_EQ(probeQueries(multiplexer), "\x1b[16t\x1b[14t\x1b[?2026$p\x1b[c") << multiplexer.type << " " << multiplexer.program;
  }
  // The Linux console is asked nothing at all.
  EXPECT_EQ(probeQueries(TerminalIdentity{"linux", ""}), "");
}

TEST(TerminalProbe, RepliesSaySixelsKittyGraphicsSizesAndSynchronizedUpdates) {
  struct Case {
    const char* name;
    std::string reply;
    // In order: attributes seen, sixels, kitty graphics, cell width and height, area width and
    // height, synchronized updates. Size reports give the height first, so "6;20;10t" means cells
    // 10 wide and 20 high.
    TerminalAnswers expected;
  };
  // Sixels are attribute 4, but the first number is the terminal's class, so "?4;6c" does not
  // claim them. For mode 2026 only states 1 and 2 count as support; 0 is unknown and 4 can never
  // be switched on.
  const Case cases[] = {
      {"a vt340's attributes", "\x1b[?63;1;2;3;4;6;8;9;15;16;29c", {true, true, false, 0, 0, 0, 0}},
      {"xterm's attributes without sixels", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {true, false, false, 0, 0, 0, 0}},
      {"a vt132, of class 4", "\x1b[?4;6c", {true, false, false, 0, 0, 0, 0}},
      {"tmux's attributes", "\x1b[?1;2c", {true, false, false, 0, 0, 0, 0}},
      {"the kitty graphics answer", "\x1b_Gi=31;OK\x1b\\", {false, false, true, 0, 0, 0, 0}},
      {"a kitty graphics error", "\x1b_Gi=31;EINVAL:bad\x1b\\", {}},
      {"another program's image", "\x1b_Gi=7;OK\x1b\\", {}},
      {"the cell size", "\x1b[6;20;10t", {false, false, false, 10, 20, 0, 0}},
      {"the text area", "\x1b[4;600;1000t", {false, false, false, 0, 0, 1000, 600}},
      {"a window state report", "\x1b[1t", {}},
      {"a size report cut short", "\x1b[6;20t", {}},
      {"secondary attributes", "\x1b[>41;379;0c", {}},
      {"synchronized updates, reset", "\x1b[?2026;2$y", {false, false, false, 0, 0, 0, 0, true}},
      {"synchronized updates, set", "\x1b[?2026;1$y", {false, false, false, 0, 0, 0, 0, true}},
      {"synchronized updates unknown", "\x1b[?2026;0$y", {}},
      {"synchronized updates permanently off", "\x1b[?2026;4$y", {}},
      {"another mode's state", "\x1b[?1049;1$y", {}},
  };
  for (const Case& entry : cases) {
    // Fresh for each reply, so one that is not understood must leave every field at its default.
    TerminalAnswers answers;
    takeReply(entry.reply, answers);
    EXPECT_EQ(answers.attributesSeen, entry.expected.attributesSeen) << entry.name;
    EXPECT_EQ(answers.sixels, entry.expected.sixels) << entry.name;
    EXPECT_EQ(answers.kittyGraphics, entry.expected.kittyGraphics) << entry.name;
    EXPECT_EQ(answers.cellWidth, entry.expected.cellWidth) << entry.name;
    EXPECT_EQ(answers.cellHeight, entry.expected.cellHeight) << entry.name;
    EXPECT_EQ(answers.areaWidth, entry.expected.areaWidth) << entry.name;
    EXPECT_EQ(answers.areaHeight, entry.expected.areaHeight) << entry.name;
    EXPECT_EQ(answers.synchronizedOutput, entry.expected.synchronizedOutput) << entry.name;
  }
}

}  // namespace
}  // namespace txr
