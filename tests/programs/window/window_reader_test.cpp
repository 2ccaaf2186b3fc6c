// txr314-window on a virtual X display: keys through xdotool, screenshots of its window
// compared with the window backend's renderer applied to the headless reader's display
// after the same keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "book/screen_font.h"
#include "platform/rgb_colour.h"
#include "press/encoding/font_encoder.h"
#include "platform/rom_font.h"
#include "support/config_files.h"
#include "support/program_files.h"
#include "programs/screen_texts.h"
#include "programs/window/virtual_display.h"
#include "programs/window/window_reader.h"

namespace txr::testing {
namespace {

// Draws the book's own glyphs of `codes` inverted in its font section, so that they differ
// from the built-in font's.
void invertBookGlyphs(const std::filesystem::path& book, std::initializer_list<std::uint8_t> codes) {
  std::array<std::uint8_t, fontRangeGlyphBytes> glyphs = press::defaultBookGlyphs();
  for (const std::uint8_t code : codes) {
    std::uint32_t offset = 0;
    for (const FontRange range : fontRangeList) {
      if (code >= range.firstCode && code <= range.lastCode) {
        for (unsigned line = 0; line < 16; ++line) glyphs[offset + (code - range.firstCode) * 16U + line] ^= 0xFF;
      }
      offset += (range.lastCode - range.firstCode + 1U) * 16U;
    }
  }
  const std::filesystem::path file = book / "TXR314.DCO";
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t oldSection = 2U + (old[0] | old[1] << 8);
  const std::vector<std::uint8_t> runs = press::encodeFontRuns(glyphs);
  std::vector<std::uint8_t> rewritten{static_cast<std::uint8_t>(runs.size() & 0xFF), static_cast<std::uint8_t>(runs.size() >> 8)};
  rewritten.insert(rewritten.end(), runs.begin(), runs.end());
  rewritten.insert(rewritten.end(), old.begin() + static_cast<std::ptrdiff_t>(oldSection), old.end());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(rewritten.data()),
                                                                 static_cast<std::streamsize>(rewritten.size()));
}

// The colour that palette index `index` shows, as the window's pixels hold it.
std::uint32_t indexColour(const VideoHardware& video, unsigned index) {
  const Rgb rgb = rgbOfDac(video.dac[video.paletteRegisters[index] & 63]);
  return static_cast<std::uint32_t>(rgb.red << 16 | rgb.green << 8 | rgb.blue);
}

// Whether the window's pixel (x, y), at the start factor of 2, lies in the cells of the rows
// and columns given.
bool inCells(unsigned x, unsigned y, unsigned firstRow, unsigned lastRow, unsigned firstColumn, unsigned lastColumn) {
  const unsigned row = y / (2 * cellPixelHeight);
  const unsigned column = x / (2 * cellPixelWidth);
  return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
}

constexpr int screenWidth = 1600;
constexpr int screenHeight = 1000;

class WindowReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::available()) GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/debian-packages.sh installs them)";
    display_ = std::make_unique<VirtualDisplay>(screenWidth, screenHeight);
  }

  const VirtualDisplay& display() const { return *display_; }

  // Starts the reader and waits for its title screen.
  unsigned long startReader(WindowReader& reader) {
    reader.start();
    const auto window = reader.waitForWindow();
    if (!window) {
      ADD_FAILURE() << "no window; the reader wrote: " << reader.output();
      return 0;
    }
    EXPECT_TRUE(shows(*window, "title", renderedAfter("")));
    return *window;
  }

  // Starts the reader and goes past the title screen and the picture to the first page.
  unsigned long openFirstPage(WindowReader& reader) {
    const unsigned long window = startReader(reader);
    display().keys("a");
    display().keys("a");
    EXPECT_TRUE(shows(window, "first-page", renderedAfter("a a")));
    return window;
  }

  bool shows(unsigned long window, const std::string& name, const PixelImage& expected) const {
    return waitForPicture(display(), window, name, [&](const PixelImage& shot) { return showsText(shot, expected); });
  }

 private:
  std::unique_ptr<VirtualDisplay> display_;
};

TEST_F(WindowReaderTest, TitleScreenAtTheLargestFactorThatFitsTheDesktop) {
  WindowReader reader(display());
  const unsigned long window = startReader(reader);
  const PixelImage shot = display().capture(window);
  EXPECT_EQ(shot.width, 1440U);
  EXPECT_EQ(shot.height, 800U);
}

TEST_F(WindowReaderTest, ReadingScreenDrawsTheBooksQuotationMarksAndDashesFromItsFont) {
  WindowReader reader(display());
  invertBookGlyphs(reader.book(), {0xA9, 0xC4});
  const unsigned long window = startReader(reader);
  display().keys("a");
  EXPECT_TRUE(waitForPicture(display(), window, "picture-at-start",
                             [](const PixelImage& shot) { return showsPicture(shot, renderedAfter("a")); }));
  display().keys("a Next");
  const std::unique_ptr<VideoHardware> reading = displayAfter("a a PgDn", reader.book());
  const VideoHardware& video = *reading;
  PixelImage expected;
  renderDisplay(video, BlinkPhase{}, expected);
  ASSERT_TRUE(shows(window, "reading", expected));
  // The page has the book's opening quotation mark and dash cells, which this book's font
  // draws otherwise than the built-in one: the window shows the book's glyphs.
  const PixelImage shot = display().capture(window);
  for (const std::uint8_t code : {std::uint8_t{0xA9}, std::uint8_t{0xC4}}) {
    const auto glyph = [code](const std::array<std::uint8_t, fontBytes>& font) {
      return std::vector<std::uint8_t>(font.begin() + code * 16, font.begin() + code * 16 + 16);
    };
    ASSERT_NE(glyph(video.font), glyph(romFont8x16)) << "code " << int(code);
    unsigned cell = 0;
    while (cell < 2000 && video.textMemory[cell * 2] != code) ++cell;
    ASSERT_LT(cell, 2000U) << "code " << int(code) << " is not on the page";
    const std::uint8_t attribute = video.textMemory[cell * 2 + 1];
    const unsigned left = 2 * (cell % 80 * 9);
    const unsigned top = 2 * (cell / 80 * 16);
    for (unsigned line = 0; line < 16; ++line) {
      for (unsigned x = 0; x < 8; ++x) {
        const bool ink = ((glyph(video.font)[line] >> (7 - x)) & 1) != 0;
        EXPECT_EQ(shot.at(left + 2 * x, top + 2 * line), indexColour(video, ink ? attribute & 15 : (attribute >> 4) & 7))
            << "code " << int(code) << " line " << line << " column " << x;
      }
    }
  }
}

TEST_F(WindowReaderTest, FollowsTheWindowsSizeInWholeFactors) {
  WindowReader reader(display());
  const unsigned long window = startReader(reader);
  const PixelImage title = renderedAfter("");
  display().resize(window, 800, 450);
  EXPECT_TRUE(waitForPicture(display(), window, "title-at-factor-1", [&](const PixelImage& shot) {
    return shot.width == 800 && showsText(shot, title);
  }));
  display().resize(window, 1500, 900);
  EXPECT_TRUE(waitForPicture(display(), window, "title-at-factor-2", [&](const PixelImage& shot) {
    return shot.width == 1500 && showsText(shot, title);
  }));
}

TEST_F(WindowReaderTest, LeftButtonIsSpaceAndPShowsThePictureAgain) {
  WindowReader reader(display());
  const unsigned long window = startReader(reader);
  display().click(window, 1);
  const PixelImage picture = renderedAfter("LeftClick");
  EXPECT_TRUE(waitForPicture(display(), window, "picture-after-click",
                             [&](const PixelImage& shot) { return showsPicture(shot, picture); }));
  display().keys("a");
  EXPECT_TRUE(shows(window, "first-page", renderedAfter("LeftClick a")));
  display().keys("p");
  EXPECT_TRUE(waitForPicture(display(), window, "picture-after-p",
                             [&](const PixelImage& shot) { return showsPicture(shot, picture); }));
  display().keys("a");
  EXPECT_TRUE(shows(window, "first-page-again", renderedAfter("LeftClick a P a")));
}

TEST_F(WindowReaderTest, SpaceGlidesTheTextUpAScanLineAFrameAndPausesOnTheFrameReached) {
  WindowReader reader(display());
  // At the slowest speed each frame stands for 15 ticks, long enough to see every one of them.
  writeConfigFile((reader.book() / "TXR314.CNF").string(), settingsRecord(TestSettings{12, 12, 9, 1}));
  const std::vector<FramePicture> frames = framesDuring("a a", "Space Wait:250", reader.book());
  // The pictures of the first row coming in, one for each scan line it has risen.
  std::vector<const PixelImage*> risen(16, nullptr);
  for (const FramePicture& frame : frames) {
    if (frame.startAddress == 0) risen[frame.presetRowScan] = &frame.image;
  }
  ASSERT_TRUE(std::find(risen.begin(), risen.end(), nullptr) == risen.end()) << "the headless reader skipped a scan line";
  const auto scanLinesRisen = [&risen](const PixelImage& shot) -> std::optional<unsigned> {
    for (unsigned line = 1; line < risen.size(); ++line) {
      if (showsText(shot, *risen[line])) return line;
    }
    return std::nullopt;
  };

  const unsigned long window = openFirstPage(reader);
  display().keys("space");
  // Every frame reaches the window by itself, no key needed, each one scan line on.
  for (const unsigned line : {1U, 2U, 3U}) {
    ASSERT_TRUE(shows(window, "risen-" + std::to_string(line) + "-scan-lines", *risen[line]));
  }
  display().keys("space");
  // Paused, the picture stays on one frame for longer than two frames last at this speed.
  std::optional<unsigned> paused;
  ASSERT_TRUE(pollUntil([&] {
    const std::optional<unsigned> before = scanLinesRisen(display().capture(window));
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    paused = scanLinesRisen(display().capture(window));
    return before && before == paused;
  }));
  EXPECT_GE(*paused, 4U);
  ASSERT_LT(*paused, 15U);
  display().keys("space");
  EXPECT_TRUE(shows(window, "resumed", *risen[*paused + 1]));
}

TEST_F(WindowReaderTest, ColourEditorRecoloursEveryTextCellAtOnceAndEnterKeepsTheColour) {
  WindowReader reader(display());
  const unsigned long window = openFirstPage(reader);
  const PixelImage page = display().capture(window);
  display().keys("d");
  ASSERT_TRUE(shows(window, "colour-editor", renderedAfter("a a D")));
  const PixelImage editor = display().capture(window);
  display().keys("b Right Right");
  const std::unique_ptr<VideoHardware> changed = displayAfter("a a D B Right Right");
  PixelImage expected;
  renderDisplay(*changed, BlinkPhase{}, expected);
  ASSERT_TRUE(shows(window, "background-changed", expected));
  const PixelImage shot = display().capture(window);
  const std::uint32_t oldBackground = indexColour(*displayAfter("a a"), 7);
  const std::uint32_t newBackground = indexColour(*changed, 7);
  ASSERT_NE(oldBackground, newBackground);
  // Every text cell outside the editor's box has the new background; the box keeps its
  // colours, its black too, which is another palette index.
  for (unsigned y = 0; y < shot.height; ++y) {
    for (unsigned x = 0; x < shot.width; ++x) {
      const std::uint32_t before = editor.at(x, y);
      if (inCells(x, y, 13, 21, 1, 25)) {
        ASSERT_NE(shot.at(x, y), newBackground) << "pixel " << x << ", " << y << " of the editor's box";
      } else {
        ASSERT_EQ(shot.at(x, y), before == oldBackground ? newBackground : before) << "pixel " << x << ", " << y;
      }
    }
  }
  display().keys("Return");
  ASSERT_TRUE(shows(window, "background-kept", renderedAfter("a a D B Right Right Enter")));
  // The page as it was, with its background in the new colour.
  const PixelImage kept = display().capture(window);
  for (unsigned y = 0; y < kept.height; ++y) {
    for (unsigned x = 0; x < kept.width; ++x) {
      ASSERT_EQ(kept.at(x, y), page.at(x, y) == oldBackground ? newBackground : page.at(x, y)) << "pixel " << x << ", " << y;
    }
  }
}

TEST_F(WindowReaderTest, DialogIsDrawnOverTheTextAndTakenAwayAgain) {
  WindowReader reader(display());
  const unsigned long window = openFirstPage(reader);
  display().keys("Escape");
  EXPECT_TRUE(shows(window, "exit-menu", renderedAfter("a a Esc")));
  display().keys("Escape");
  EXPECT_TRUE(shows(window, "exit-menu-closed", renderedAfter("a a Esc Esc")));
}

TEST_F(WindowReaderTest, ClosingTheWindowOpensTheExitMenu) {
  WindowReader reader(display());
  const unsigned long window = openFirstPage(reader);
  display().requestClose(window);
  EXPECT_TRUE(shows(window, "exit-menu-on-close", renderedAfter("a a Esc")));
  display().keys("Return");
  EXPECT_EQ(reader.waitForExit(), 0);
}

TEST_F(WindowReaderTest, ClosingNoticeGoesToTheTerminalOnceTheWindowHasClosed) {
  WindowReader reader(display());
  const unsigned long window = openFirstPage(reader);
  display().keys("Escape");
  EXPECT_TRUE(shows(window, "exit-menu", renderedAfter("a a Esc")));
  display().keys("Return");
  // While the notice is held the window shows the closing screen, its blinking cells and
  // the DOS cursor going on and off with the card's blink.
  EXPECT_TRUE(shows(window, "closing-screen-on", renderedAfter("a a Esc Enter", BlinkPhase{true, true})));
  EXPECT_TRUE(shows(window, "closing-screen-off", renderedAfter("a a Esc Enter", BlinkPhase{false, false})));
  ASSERT_TRUE(pollUntil([&] { return !reader.output().empty(); }));
  EXPECT_FALSE(display().findWindow(windowTitle).has_value());
  EXPECT_EQ(reader.waitForExit(), 0);
  const Edition& edition = sampleEdition();
  EXPECT_EQ(reader.output(), "\n" + blanks(6) + rightTrimmed(editionText(edition.noticeLine1)) + "\n\n" + blanks(2) +
                                 rightTrimmed(editionText(edition.noticeLine2)) + "\n\n" + blanks(26) +
                                 rightTrimmed(editionText(edition.noticeLine3)) + "\n");
}

TEST(WindowReaderMachineCheck, WithoutAWindowTheSorryLineAndExitCode1) {
  TemporaryFolder folder;
  copySampleBook(folder.path());
  const std::string command = "cd " + shellQuoted(folder.path().string()) +
                              " && env -u WAYLAND_DISPLAY DISPLAY=:4711 SDL_VIDEODRIVER=x11 " +
                              shellQuoted(programPath("txr314-window").string()) + " 2>/dev/null; echo \"exit $?\"";
  EXPECT_EQ(commandOutput(command), "\n\r" + sorryLine + "\n\rexit 1\n");
}

}  // namespace
}  // namespace txr::testing
