// The colour editor's changes as a terminal shows them: the reader's frames go through the
// terminal renderer into libvterm, and the one frame after a change must recolour every cell
// of the role, at each colour depth, while the dialog keeps its colours.
#include <gtest/gtest.h>

#include "platform/screen_text.h"
#include "platform/terminal/rendered_screen.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

using test::RenderedScreen;

// Whether a shown colour is the DAC colour as this depth gives it.
bool shows(const test::ShownCell& cell, bool background, DacColour colour, ColourDepth depth) {
  const Rgb rgb = rgbOfDac(colour);
  const Rgb shown = background ? cell.background : cell.foreground;
  const std::optional<std::uint8_t> index = background ? cell.backgroundIndex : cell.foregroundIndex;
  // True colour is compared by its RGB value, the palette depths by index, since there the nearest
  // entry seldom equals the colour asked for. The last two depths have no test here and fall
  // through to false.
  switch (depth) {
    case ColourDepth::TrueColour: return shown == rgb;
    case ColourDepth::Xterm256: return index == nearestXterm256(rgb);
    case ColourDepth::Ansi16: return index == nearestAnsi16(rgb);
    case ColourDepth::Ansi8:
    case ColourDepth::Monochrome: break;
  }
  return false;
}

// 120 sentences of eight tokens give enough text to fill the screen around the dialog, with italic
// words in each for the second half of the test.
TestBookSpec longChapter() {
  TokenList tokens;
  for (int sentence = 0; sentence < 120; ++sentence) {
    tokens = tokens + TokenList{"the", " \xC0", "keeper", "\xC0 ", "climbed", "to", "the", "lamp", sentence % 7 == 6 ? ".~" : ". "};
  }
  return TestBookSpec{{}, {{"One", tokens + TokenList{"end", ".|"}}}, false};
}

std::uint8_t attributeAt(const ReaderSession& session, unsigned row, unsigned column) {
  // A cell holds its character in the low byte and its attribute in the high one: 0x7841 gives
  // 0x78.
  return static_cast<std::uint8_t>(displayedCell(session.machine().video(), row, column) >> 8);
}

class ColourFrames : public ::testing::TestWithParam<ColourDepth> {};

TEST_P(ColourFrames, OneFrameRecoloursEveryCellOfTheRoleAndNoOther) {
  const ColourDepth depth = GetParam();
  OpenBook open = openBook(longChapter());
  RenderedScreen terminal(depth);
  open.session->run("D B");
  // This first frame is the baseline; the colours saved from it are what the dialog's cells must
  // still show later.
  terminal.present(open.session->machine().video());
  std::vector<test::ShownCell> before;
  for (unsigned row = 0; row < 25; ++row) {
    for (unsigned column = 0; column < 80; ++column) before.push_back(terminal.screenCell(row, column));
  }
  const ScreenLines text = open.session->text();

  open.session->run("End");
  const DacColour background = open.session->machine().video().dac[7];
  // Stops here if the key did not change the colour, as the checks below would then prove nothing.
  ASSERT_EQ(background, (DacColour{63, 0, 0}));
  terminal.present(open.session->machine().video());
  unsigned recoloured = 0;
  for (unsigned row = 0; row < 25; ++row) {
    // The rows above 13 must keep their text, so the new colour has to come from the palette and
    // not from laying out the page again.
    if (row < 13) {
      EXPECT_EQ(open.session->text()[row], text[row]) << "row " << row << " was composed again";
    }
    for (unsigned column = 0; column < 80; ++column) {
      const test::ShownCell cell = terminal.screenCell(row, column);
      const test::ShownCell& old = before[row * 80 + column];
      // Bits 4 to 6 are the background, so 0x78 belongs to the role; the mask drops the top bit,
      // and 0xF8 would count too.
      if ((attributeAt(*open.session, row, column) >> 4 & 7) == 7) {
        ++recoloured;
        EXPECT_TRUE(shows(cell, true, background, depth)) << "row " << row << ", column " << column;
      } else {
        EXPECT_EQ(cell.background, old.background) << "the dialog's cell at row " << row << ", column " << column;
        EXPECT_EQ(cell.foreground, old.foreground) << "the dialog's cell at row " << row << ", column " << column;
      }
    }
  }
  // Guards against a loop that matched no cells: over 1,500 of the 2,000 must have been checked.
  EXPECT_GT(recoloured, 1500U);

  open.session->run("I End");
  const DacColour italics = open.session->machine().video().dac[8];
  terminal.present(open.session->machine().video());
  unsigned italicCells = 0;
  for (unsigned row = 0; row < 25; ++row) {
    for (unsigned column = 0; column < 80; ++column) {
      const test::ShownCell cell = terminal.screenCell(row, column);
      // 0x78 is foreground 8 on background 7, the register read above. Spaces are left out because
      // they show no foreground.
      if (attributeAt(*open.session, row, column) == 0x78 && cell.character != U' ') {
        ++italicCells;
        EXPECT_TRUE(shows(cell, false, italics, depth)) << "row " << row << ", column " << column;
      }
    }
  }
  // Without this count the test would pass on a page that shows no italics.
  EXPECT_GT(italicCells, 20U);
}

// Only the depths that shows() can judge are listed.
INSTANTIATE_TEST_SUITE_P(Depths, ColourFrames,
                         ::testing::Values(ColourDepth::TrueColour, ColourDepth::Xterm256, ColourDepth::Ansi16));

}  // namespace
}  // namespace txr::testing
