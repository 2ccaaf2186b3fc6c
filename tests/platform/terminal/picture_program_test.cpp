// The picture drawn through the picture program: its request's bytes, what the program
// answers, and a program that cannot answer.
#include "platform/terminal/picture_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/terminal/picture_renderer.h"
#include "platform/terminal/picture_request.h"

namespace txr {
namespace {

// Pixel i gets the grey i * 7 mod 256, which takes all 256 values before it repeats, so a lost or
// shifted pixel shows in a comparison. The placement and cell numbers all differ, so two swapped
// fields show as well.
PictureRequest gradientRequest(unsigned width, unsigned height, PictureOutput output) {
  PictureRequest request{GreyImage{width, height, {}}, output, PicturePlacement{3, 2, 40, 15}, CellPixels{9, 18}};
  for (unsigned i = 0; i < width * height; ++i) request.image.pixels.push_back(static_cast<std::uint8_t>(i * 7 % 256));
  return request;
}

// Compares part by part with EXPECT, so one run reports each field that differs.
void expectSameRequest(const PictureRequest& decoded, const PictureRequest& sent) {
  EXPECT_EQ(decoded.image.width, sent.image.width);
  EXPECT_EQ(decoded.image.height, sent.image.height);
  EXPECT_EQ(decoded.image.pixels, sent.image.pixels);
  EXPECT_EQ(decoded.output, sent.output);
  EXPECT_EQ(decoded.placement, sent.placement);
  EXPECT_EQ(decoded.cell, sent.cell);
}

// Iterm2, TrueColour and ConsoleBlocks are the highest values a request may hold, as the next test
// has the value after each refused. 640 x 480 is likewise the largest picture.
TEST(PictureRequest, ARequestReadsBackAsItWasWritten) {
  for (const PictureOutput output : {PictureOutput{PictureProtocol::Iterm2, ColourDepth::TrueColour, SymbolSet::Blocks},
                                     PictureOutput{PictureProtocol::Symbols, ColourDepth::Monochrome, SymbolSet::ConsoleBlocks}}) {
    const PictureRequest sent = gradientRequest(640, 480, output);
    const std::optional<PictureRequest> decoded = decodePictureRequest(encodePictureRequest(sent));
    // Stops here on a refusal, because the next line dereferences the optional.
    ASSERT_TRUE(decoded);
    expectSameRequest(*decoded, sent);
  }
}

// Each case damages one thing in a good request. Numbers of two bytes stand low byte first: 0x81,
// 0x02 is 0x0281 = 641 columns of pixels, one above 640, and 0xE1, 0x01 is 481 rows, one above
// 480.
TEST(PictureRequest, BytesThatAreNoWholeRequestAreRefused) {
  const std::vector<std::uint8_t> good = encodePictureRequest(gradientRequest(16, 8, PictureOutput{}));
  // The undamaged bytes must decode, or the refusals below would prove nothing about the damage.
  ASSERT_TRUE(decodePictureRequest(good));
  // Offsets in the header: magic 0, width 4, height 6, protocol 8, colours 9, symbols 10,
  // placement 11 to 18, cell 19 to 22.
  const std::vector<std::pair<const char*, std::function<void(std::vector<std::uint8_t>&)>>> cases{
      {"empty", [](auto& bytes) { bytes.clear(); }},
      {"another magic", [](auto& bytes) { bytes[0] ^= 1; }},
      {"a pixel short", [](auto& bytes) { bytes.pop_back(); }},
      {"a byte too many", [](auto& bytes) { bytes.push_back(0); }},
      {"wider than the screen", [](auto& bytes) { bytes[4] = 0x81, bytes[5] = 0x02; }},
      {"higher than the screen", [](auto& bytes) { bytes[6] = 0xE1, bytes[7] = 0x01; }},
      {"an unknown protocol", [](auto& bytes) { bytes[8] = static_cast<std::uint8_t>(PictureProtocol::Iterm2) + 1; }},
      {"an unknown colour depth", [](auto& bytes) { bytes[9] = static_cast<std::uint8_t>(ColourDepth::TrueColour) + 1; }},
      {"an unknown symbol set", [](auto& bytes) { bytes[10] = static_cast<std::uint8_t>(SymbolSet::ConsoleBlocks) + 1; }},
      {"no columns", [](auto& bytes) { bytes[15] = 0, bytes[16] = 0; }},
      {"a cell without height", [](auto& bytes) { bytes[21] = 0, bytes[22] = 0; }},
  };
  for (const auto& [name, damage] : cases) {
    // A fresh copy for each case keeps one damage from carrying over into the next.
    std::vector<std::uint8_t> bytes = good;
    damage(bytes);
    EXPECT_FALSE(decodePictureRequest(bytes)) << name;
  }
}

// The same request goes through the separate program and through pictureBytes in this process, and
// both must give identical bytes, once for sixels and once for symbols.
TEST(PictureProgram, TheProgramAnswersWithWhatTheRendererDraws) {
  for (const PictureOutput output : {PictureOutput{PictureProtocol::Sixels, ColourDepth::TrueColour, SymbolSet::Blocks},
                                     PictureOutput{PictureProtocol::Symbols, ColourDepth::Xterm256, SymbolSet::Blocks}}) {
    const PictureRequest request = gradientRequest(640, 480, output);
    const std::string drawn = pictureBytesFromProgram(TXR_PICTURE_PROGRAM, request);
    // A failed program gives an empty string, so the size is checked apart from the equality.
    EXPECT_GT(drawn.size(), 1000U);
    EXPECT_EQ(drawn, pictureBytes(request.image, request.output, request.placement, request.cell));
  }
}

// Each failure, whether no path, a path where nothing exists or a program that exits with an
// error, comes back as an empty string.
TEST(PictureProgram, AProgramThatCannotAnswerDrawsNothing) {
  const PictureRequest request = gradientRequest(64, 48, PictureOutput{});
  EXPECT_EQ(pictureBytesFromProgram("", request), "");
  EXPECT_EQ(pictureBytesFromProgram("/nonexistent/txr314-picture", request), "");
  // Ends without reading the request, and with a failure.
  EXPECT_EQ(pictureBytesFromProgram("/bin/false", request), "");
}

// The request has 23 bytes of header and 307200 pixels. A caller that sent all of it before
// reading would hang: cat would block on its unread output and stop taking input.
TEST(PictureProgram, AnAnswerThatComesWhileTheRequestIsStillSentIsTakenWhole) {
  // cat answers with the request itself as it reads it, more than a socket holds.
  const PictureRequest request = gradientRequest(640, 480, PictureOutput{});
  const std::vector<std::uint8_t> sent = encodePictureRequest(request);
  const std::string echoed = pictureBytesFromProgram("/bin/cat", request);
  EXPECT_EQ(echoed, std::string(sent.begin(), sent.end()));
}

}  // namespace
}  // namespace txr
