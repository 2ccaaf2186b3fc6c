// The graphics screen as the terminal backend draws it, read back the way a terminal would:
// sixels through libsixel's decoder, block symbols through libvterm. The screen is a grid of
// sixteen blocks in sixteen different greys, so a picture shifted, mirrored, stretched or in
// the wrong greys shows at once.
#include <gtest/gtest.h>
#include <sixel.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/terminal/terminal_platform.h"
#include "platform/video_bios.h"
#include "grey_screen.h"
#include "pseudo_terminal.h"
#include "test_terminal_options.h"
#include "vterm_terminal.h"

namespace txr {
namespace {

constexpr unsigned terminalRows = 30;
constexpr unsigned terminalColumns = 100;
constexpr unsigned blocksAcross = 4;
constexpr unsigned blockWidth = 640 / blocksAcross;
constexpr unsigned blockHeight = 480 / blocksAcross;

// Every grey once; neighbours differ by at least four of the 16 steps.
unsigned blockColour(unsigned blockX, unsigned blockY) { return (blockY * blocksAcross + blockX) * 7 % 16; }

// What the planes' colour shows as: its DAC grey, 4 x colour of 63.
unsigned greyOfColour(unsigned colour) { return (4 * colour * 255 + 31) / 63; }

void drawGrid(VideoHardware& video) {
  test::drawGreyScreen(video, [](unsigned x, unsigned y) { return blockColour(x / blockWidth, y / blockHeight); });
}

void putText(VideoHardware& video, unsigned row, unsigned column, std::string_view text) {
  for (const char c : text) {
    video.textMemory[(row * 80 + column) * 2] = static_cast<std::uint8_t>(c);
    video.textMemory[(row * 80 + column++) * 2 + 1] = 0x07;
  }
}

struct DecodedSixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;  // each pixel's palette colour, as a grey
};

DecodedSixels decodeSixels(std::string sixels) {
  sixel_allocator_t* allocator = nullptr;
  EXPECT_EQ(sixel_allocator_new(&allocator, nullptr, nullptr, nullptr, nullptr), SIXEL_OK);
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int colours = 0;
  DecodedSixels decoded;
  const SIXELSTATUS status = sixel_decode_raw(reinterpret_cast<unsigned char*>(sixels.data()),
                                              static_cast<int>(sixels.size()), &pixels, &decoded.width,
                                              &decoded.height, &palette, &colours, allocator);
  EXPECT_EQ(status, SIXEL_OK);
  if (status == SIXEL_OK) {
    for (int i = 0; i < decoded.width * decoded.height; ++i) {
      const unsigned char* rgb = palette + 3 * pixels[i];
      decoded.grey.push_back(static_cast<std::uint8_t>((rgb[0] + rgb[1] + rgb[2]) / 3));
    }
  }
  sixel_allocator_free(allocator, pixels);
  sixel_allocator_free(allocator, palette);
  sixel_allocator_unref(allocator);
  return decoded;
}

class TerminalPicture : public ::testing::Test {
 protected:
  // Brings the screen up, which asks the terminal; the test answers as that terminal would.
  void startAnswering(const char* colourTerm, std::string_view answers, const char* terminalType = "xterm-256color") {
    TerminalOptions options = optionsFor(terminal.slave(), terminalType, colourTerm);
    options.pictureProgram = TXR_PICTURE_PROGRAM;
    platform = std::make_unique<TerminalPlatform>(std::move(options));
    setVideoMode(platform->video(), VideoMode::Text80x25);
    putText(platform->video(), 0, 0, "reading before the picture");
    platform->present();
    EXPECT_NE(terminal.output("\x1b[c").find("\x1b[16t"), std::string::npos);
    terminal.type(answers);
  }

  test::PseudoTerminal terminal{terminalRows, terminalColumns};
  std::unique_ptr<TerminalPlatform> platform;
};

TEST_F(TerminalPicture, ASixelTerminalGetsThePlanesInSixelsScaledToItsCells) {
  startAnswering("truecolor", "\x1b[6;20;10t\x1b[?63;1;2;4;6c");
  drawGrid(platform->video());
  platform->present();
  EXPECT_EQ(platform->pictureOutput().protocol, PictureProtocol::Sixels);
  // The picture's string terminator, and the reset after it (the queries end in others).
  const std::string output = terminal.output("\x1b\\\x1b[0m");
  const std::size_t start = output.rfind("\x1bP");
  ASSERT_NE(start, std::string::npos) << "no sixels";
  const std::size_t end = output.find("\x1b\\", start);
  ASSERT_NE(end, std::string::npos);
  // 29 rows of 20 pixels keep the bottom row free; 77 columns of 10 keep 4:3; centred.
  EXPECT_EQ(output.substr(start - 7, 7), "\x1b[1;12H");
  const DecodedSixels decoded = decodeSixels(output.substr(start, end + 2 - start));
  // Sixels come in bands of six: the height is 580 rounded down to them.
  ASSERT_EQ(decoded.width, 770);
  ASSERT_EQ(decoded.height, 576);
  // Each block's inside, a few pixels in from its edges, in its own grey.
  for (unsigned by = 0; by < blocksAcross; ++by) {
    for (unsigned bx = 0; bx < blocksAcross; ++bx) {
      const int left = static_cast<int>(bx * 770 / blocksAcross) + 4;
      const int right = static_cast<int>((bx + 1) * 770 / blocksAcross) - 4;
      const int top = static_cast<int>(by * 576 / blocksAcross) + 4;
      const int bottom = static_cast<int>((by + 1) * 576 / blocksAcross) - 4;
      const int expected = static_cast<int>(greyOfColour(blockColour(bx, by)));
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          ASSERT_NEAR(decoded.grey[static_cast<std::size_t>(y * decoded.width + x)], expected, 4)
              << "block " << bx << ", " << by << " at " << x << ", " << y;
        }
      }
    }
  }
}

// xterm's colour of a number from 16 on (libvterm's grey ramp is not quite xterm's).
Rgb xtermColour(std::uint8_t number) {
  if (number >= 232) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (number - 232));
    return Rgb{level, level, level};
  }
  constexpr std::array<std::uint8_t, 6> cube{0, 95, 135, 175, 215, 255};
  const unsigned offset = number - 16U;
  return Rgb{cube[offset / 36], cube[offset / 6 % 6], cube[offset % 6]};
}

// The colour a cell shows over most of it: the background of a blank, the foreground of a
// full block, in reverse video the other way round.
Rgb visibleColour(const test::ShownCell& cell) {
  const bool foreground = (cell.character == U'\u2588') != cell.reverse;
  const std::optional<std::uint8_t> number = foreground ? cell.foregroundIndex : cell.backgroundIndex;
  EXPECT_TRUE(number.has_value() && *number >= 16) << "not one of the 240 colours";
  return xtermColour(number.value_or(16));
}

TEST_F(TerminalPicture, ASymbolsTerminalGetsBlocksInItsColoursAndTheTextComesBackWhole) {
  startAnswering("", "\x1b[?62;22c");
  drawGrid(platform->video());
  platform->present();
  EXPECT_EQ(platform->pictureOutput().protocol, PictureProtocol::Symbols);
  auto screen = std::make_unique<test::VtermTerminal>(terminalRows, terminalColumns);
  screen->feed(terminal.output("\x1b[30;11H"));
  // Cells of 8 x 16 pixels by default: all 30 rows and 80 columns, centred.
  for (unsigned by = 0; by < blocksAcross; ++by) {
    for (unsigned bx = 0; bx < blocksAcross; ++bx) {
      const unsigned expected = greyOfColour(blockColour(bx, by));
      for (unsigned row = (by * 30 + 3) / blocksAcross + 1; row < (by + 1) * 30 / blocksAcross - 1; ++row) {
        for (unsigned column = 10 + bx * 20 + 1; column < 10 + (bx + 1) * 20 - 1; ++column) {
          const test::ShownCell cell = screen->cell(row, column);
          const Rgb shown = visibleColour(cell);
          // xterm's 256 colours have greys 10 apart.
          ASSERT_NEAR(shown.red, expected, 10) << "block " << bx << ", " << by << " at " << row << ", " << column;
          ASSERT_TRUE(shown.red == shown.green && shown.green == shown.blue) << row << ", " << column;
        }
      }
    }
  }
  EXPECT_FALSE(screen->cell(15, 5).defaultBackground);

  // A key later the text is back, drawn whole over a cleared screen, and nothing of the
  // picture is left.
  terminal.clearOutput();
  setVideoMode(platform->video(), VideoMode::Text80x25);
  putText(platform->video(), 0, 0, "reading after the picture");
  platform->present();
  const std::string text = terminal.output("after the picture");
  EXPECT_EQ(text.rfind("\x1b[2J"), text.find("\x1b[2J"));
  EXPECT_NE(text.find("\x1b[2J"), std::string::npos);
  screen->feed(text);
  EXPECT_EQ(screen->rowText(2), std::string(10, ' ') + "reading after the picture");
  for (unsigned row = 0; row < terminalRows; ++row) {
    for (unsigned column = 0; column < terminalColumns; ++column) {
      const bool insideScreen = row >= 2 && row < 27 && column >= 10 && column < 90;
      if (!insideScreen) {
        ASSERT_TRUE(screen->cell(row, column).defaultBackground) << row << ", " << column;
      }
    }
  }
}

// How much of a cell shows the terminal's foreground, for the symbols of two tones.
std::optional<double> lightShare(const test::ShownCell& cell) {
  double share = 0;
  switch (cell.character) {
    case U' ': share = 0; break;
    case U'\u2588': share = 1; break;
    case U'\u2580': case U'\u2584': case U'\u258C': case U'\u2590': case U'\u259A': case U'\u259E': share = 0.5; break;
    case U'\u2596': case U'\u2597': case U'\u2598': case U'\u259D': share = 0.25; break;
    case U'\u2599': case U'\u259B': case U'\u259C': case U'\u259F': share = 0.75; break;
    default:
      if (cell.character >= U'\u2581' && cell.character <= U'\u2587') share = (cell.character - U'\u2580') / 8.0;
      else if (cell.character >= U'\u2589' && cell.character <= U'\u258F') share = (U'\u2590' - cell.character) / 8.0;
      else return std::nullopt;
  }
  return cell.reverse ? 1 - share : share;
}

TEST_F(TerminalPicture, TerminalsOfFewColoursGetTheGreysDitheredInTwoTones) {
  // The grid smaller, in the middle of a black screen as a picture stands: blocks of 80 x 64
  // pixels, 10 x 4 cells, from pixel 160, 112 (cell 20, 7 of the picture's 80 x 30).
  constexpr unsigned left = 160;
  constexpr unsigned top = 112;
  auto colourAt = [](unsigned x, unsigned y) {
    if (x < left || x >= left + 320 || y < top || y >= top + 256) return 0U;
    return blockColour((x - left) / 80, (y - top) / 64);
  };
  for (const char* type : {"vt100", "xterm"}) {
    terminal.clearOutput();
    startAnswering("", "\x1b[?62;22c", type);
    test::drawGreyScreen(platform->video(), colourAt);
    platform->present();
    auto screen = std::make_unique<test::VtermTerminal>(terminalRows, terminalColumns);
    screen->feed(terminal.output("\x1b[30;11H"));
    // The share of light in each block follows its grey.
    std::array<double, 16> shareOfColour{};
    for (unsigned by = 0; by < blocksAcross; ++by) {
      for (unsigned bx = 0; bx < blocksAcross; ++bx) {
        double light = 0;
        unsigned cells = 0;
        for (unsigned row = 7 + 4 * by + 1; row < 7 + 4 * by + 3; ++row) {
          for (unsigned column = 10 + 20 + 10 * bx + 1; column < 10 + 20 + 10 * bx + 9; ++column) {
            const test::ShownCell cell = screen->cell(row, column);
            const std::optional<double> share = lightShare(cell);
            ASSERT_TRUE(share.has_value()) << type << ": U+" << std::hex << unsigned(cell.character);
            EXPECT_TRUE(cell.defaultForeground && cell.defaultBackground) << type << " at " << row << ", " << column;
            light += *share;
            ++cells;
          }
        }
        shareOfColour[blockColour(bx, by)] = light / cells;
      }
    }
    EXPECT_LT(shareOfColour[0], 0.1) << type;
    EXPECT_GT(shareOfColour[15], 0.75) << type;
    for (unsigned colour = 0; colour + 4 < 16; ++colour) {
      EXPECT_LT(shareOfColour[colour], shareOfColour[colour + 4]) << type << ": grey " << colour;
    }
    platform.reset();
  }
}

TEST_F(TerminalPicture, KittyPicturesAreDeletedBeforeTheTextComesBack) {
  startAnswering("truecolor", "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c");
  drawGrid(platform->video());
  platform->present();
  EXPECT_EQ(platform->pictureOutput().protocol, PictureProtocol::Kitty);
  EXPECT_NE(terminal.output("\x1b\\\x1b[0m").find("\x1b_Ga="), std::string::npos);
  terminal.clearOutput();
  setVideoMode(platform->video(), VideoMode::Text80x25);
  platform->present();
  const std::string text = terminal.output("\x1b[2J");
  EXPECT_EQ(text.find("\x1b_Ga=d,d=A\x1b\\"), 0U) << text.substr(0, 40);
}

TEST_F(TerminalPicture, KeysTypedWhileTheTerminalAnswersAreKeptAndASilentTerminalGetsSymbols) {
  startAnswering("truecolor", "x\x1b[6;20;10ty");
  drawGrid(platform->video());
  // No attributes come: the picture waits only for the short time-out.
  platform->present();
  EXPECT_EQ(platform->pictureOutput().protocol, PictureProtocol::Symbols);
  EXPECT_EQ(platform->readKey().charCode, 'x');
  EXPECT_EQ(platform->readKey().charCode, 'y');
  EXPECT_FALSE(platform->keyWaiting());
}

}  // namespace
}  // namespace txr
