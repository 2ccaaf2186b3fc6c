/*
 * Exercises the functions that play the part of the PC's video BIOS on a plain VideoHardware
 * value. Each test has its own hardware, calls the functions and then reads the memory, the DAC
 * and the cursors directly or through the helpers that describe the displayed page. A mode set
 * comes first wherever a test relies on blank text or standard colours.
 */
#include "platform/video_bios.h"

#include <gtest/gtest.h>

#include "platform/screen_text.h"

namespace txr {
namespace {

TEST(VideoBios, TextModeSetBlanksEveryPageAndLoadsTheRomFont) {
  VideoHardware video;
  // A filler that no blank cell contains, so any byte the mode set misses is seen on every page.
  video.textMemory.fill(0xAB);
  setVideoMode(video, VideoMode::Text80x25);
  for (std::uint32_t i = 0; i < textMemoryBytes; i += 2) {
    ASSERT_EQ(video.textMemory[i], ' ');
    ASSERT_EQ(video.textMemory[i + 1], 0x07);
  }
  const auto rom = romFontTable(RomFontTable::Font8x16);
  EXPECT_TRUE(std::equal(rom.begin(), rom.end(), video.font.begin()));
}

TEST(VideoBios, FillingCellsStoresExactlyThoseAskedForThatFitBeforeTheEnd) {
  struct Case {
    std::uint32_t offset;
    std::uint32_t cells;
    std::uint32_t firstUntouched;  // the byte after the last one stored
  };
  // The last two cases meet the end of memory: with 4 bytes left only two of the five cells fit,
  // and with 1 byte left not even one does, so nothing is stored.
  for (const Case& c : {Case{100, 1, 102}, Case{100, 7, 114}, Case{0, 16384, textMemoryBytes},
                        Case{textMemoryBytes - 4, 5, textMemoryBytes}, Case{textMemoryBytes - 1, 3, textMemoryBytes - 1}}) {
    VideoHardware video;
    video.textMemory.fill(0xAB);
    fillTextCells(video, c.offset, c.cells, 'x', 0x1E);
    for (std::uint32_t i = 0; i < textMemoryBytes; ++i) {
      const bool stored = i >= c.offset && i < c.firstUntouched;
      // Character and attribute alternate from the given offset, not from even addresses, which
      // matters for an odd offset.
      const std::uint8_t expected = !stored ? 0xAB : (i - c.offset) % 2 == 0 ? 'x' : 0x1E;
      ASSERT_EQ(video.textMemory[i], expected) << "offset " << c.offset << ", byte " << i;
    }
  }
}

TEST(VideoBios, PageSevenStartsAtByte28672) {
  VideoHardware video;
  selectDisplayPage(video, 7);
  // The start address counts cells and the page offset bytes: 14336 cells are 28672 bytes, or
  // seven pages of 4096.
  EXPECT_EQ(video.startAddress * 2U, 28672U);
  EXPECT_EQ(displayPageOffset(7), 28672U);
}

TEST(VideoBios, ModeSetKeepsThePaletteWhenDefaultLoadingIsOff) {
  VideoHardware video;
  setVideoMode(video, VideoMode::Text80x25);
  setDacRegister(video, 0, DacColour{1, 2, 3});
  // With the flag off the changed entry 0 survives the mode set; with it on again the set puts
  // black back.
  video.loadDefaultPaletteOnModeSet = false;
  setVideoMode(video, VideoMode::Text80x25);
  EXPECT_EQ(video.dac[0], (DacColour{1, 2, 3}));
  video.loadDefaultPaletteOnModeSet = true;
  setVideoMode(video, VideoMode::Text80x25);
  EXPECT_EQ(video.dac[0], (DacColour{0, 0, 0}));
  EXPECT_EQ(video.dac[7], (DacColour{42, 42, 42}));
}

TEST(VideoBios, TeletypeWritesAtTheCursorAndScrollsAtTheBottom) {
  VideoHardware video;
  setVideoMode(video, VideoMode::Text80x25);
  // From row 0, 24 line feeds reach the bottom row and the other six scroll, so the cursor stays
  // on row 24 and "Sorry" leaves it in column 5.
  for (int i = 0; i < 30; ++i) teletypeWrite(video, "\n\r");
  teletypeWrite(video, "Sorry");
  const auto rows = displayedText(video);
  EXPECT_EQ(rows[24].substr(0, 5), "Sorry");
  EXPECT_EQ(video.pageCursors[0].row, 24);
  EXPECT_EQ(video.pageCursors[0].column, 5);
}

TEST(DisplayedCursor, IsWhereTheDisplayedPageShowsItInItsShapeOrNothing) {
  VideoHardware video;
  setVideoMode(video, VideoMode::Text80x25);
  setCursorShape(video, 11, 13);
  setCursorPosition(video, 0, 2, 9);
  EXPECT_EQ(displayedCursor(video), (ShownCursor{2, 9, CursorLook::Underline}));
  EXPECT_EQ(cursorLine(video), "cursor: row 2 column 9 underline");
  setCursorShape(video, 0, 13);
  EXPECT_EQ(displayedCursor(video), (ShownCursor{2, 9, CursorLook::Block}));
  EXPECT_EQ(cursorLine(video), "cursor: row 2 column 9 block");
  selectDisplayPage(video, 7);
  // Each page has its own position, but the shape is shared by them all.
  EXPECT_EQ(displayedCursor(video), (ShownCursor{0, 0, CursorLook::Block})) << "page 7's own cursor";
  setCursorPosition(video, 0, 3, 3);
  EXPECT_EQ(displayedCursor(video), (ShownCursor{0, 0, CursorLook::Block})) << "page 0's cursor is not shown";
  selectDisplayPage(video, 0);
  hideCursor(video);
  EXPECT_FALSE(displayedCursor(video));
  EXPECT_EQ(cursorLine(video), "cursor: hidden");
  // Made visible again first, so that its absence below comes from the graphics mode and not from
  // the hiding.
  setCursorShape(video, 11, 13);
  setVideoMode(video, VideoMode::Graphics640x480);
  EXPECT_FALSE(displayedCursor(video)) << "graphics mode has no text cursor";
}

}  // namespace
}  // namespace txr
