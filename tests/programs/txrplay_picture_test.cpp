// txrplay --picture: the 640 x 480 screen as a PGM file whenever the picture is shown, with the
// sample book's picture where the picture command puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/program_files.h"
#include "support/temporary_folder.h"
#include "support/tmux_pane.h"

namespace txr::testing {
namespace {

struct Pgm {
  unsigned width = 0;
  unsigned height = 0;
  unsigned maximum = 0;
  std::string pixels;
};

// The simple binary form both files here are written in: one blank between the fields.
Pgm readPgm(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::istringstream header(bytes);
  std::string magic;
  Pgm pgm;
  header >> magic >> pgm.width >> pgm.height >> pgm.maximum;
  if (magic != "P5" || !header) return Pgm{};
  pgm.pixels = bytes.substr(static_cast<std::size_t>(header.tellg()) + 1);
  return pgm;
}

std::string runTxrplay(const std::filesystem::path& folder, const std::string& script, const std::filesystem::path& pgm) {
  return commandOutput("echo " + shellQuoted(script) + " | " + shellQuoted(programPath("txrplay").string()) + " " +
                       shellQuoted(folder.string()) + " --picture " + shellQuoted(pgm.string()) + " 2>&1");
}

TEST(TxrplayPicture, TheScreenGoesToTheFileWithThePictureCentredFromRow139) {
  TemporaryFolder out;
  runTxrplay(sampleBookFolder(), "a", out.path() / "screen.pgm");
  const Pgm screen = readPgm(out.path() / "screen.pgm");
  ASSERT_EQ(screen.width, 640U);
  ASSERT_EQ(screen.height, 480U);
  ASSERT_EQ(screen.maximum, 255U);
  ASSERT_EQ(screen.pixels.size(), 640U * 480U);
  // The sample's picture is 320 x 200 in 16 greys: 40 bytes a row from byte 20, from row 139.
  const Pgm picture = readPgm(sampleBookFolder() / "kell-point.pgm");
  ASSERT_EQ(picture.width, 320U);
  ASSERT_EQ(picture.height, 200U);
  ASSERT_EQ(picture.maximum, 15U);
  for (unsigned y = 0; y < 480; ++y) {
    for (unsigned x = 0; x < 640; ++x) {
      const bool inside = x >= 160 && x < 480 && y >= 139 && y < 339;
      const unsigned colour = inside ? static_cast<std::uint8_t>(picture.pixels[(y - 139) * 320 + (x - 160)]) : 0;
      ASSERT_EQ(static_cast<std::uint8_t>(screen.pixels[y * 640 + x]), (4 * colour * 255 + 31) / 63) << x << ", " << y;
    }
  }
}

TEST(TxrplayPicture, WithoutAPictureNoFileIsWritten) {
  TemporaryFolder book;
  copySampleBook(book.path());
  std::filesystem::remove(book.path() / "TXR314.PCO");
  TemporaryFolder out;
  runTxrplay(book.path(), "a a P", out.path() / "screen.pgm");
  EXPECT_FALSE(std::filesystem::exists(out.path() / "screen.pgm"));
}

}  // namespace
}  // namespace txr::testing
