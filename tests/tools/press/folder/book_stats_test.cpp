// txrpress stats: the section sizes it reads from a book file are the ones the encoder wrote,
// and its xz -9e figure is what the xz command writes for the same bytes, to the byte.
#include "press/folder/book_stats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "press/generator/book_generator.h"
#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

using ::testing::HasSubstr;

// Bytes that `xz -9e` writes for the file. Its default is one thread on Debian 12; -T1 keeps
// it so, and the environment's xz defaults are left out.
std::optional<std::uint64_t> xzCommandBytes(const std::string& path) {
  FILE* pipe = popen(("env -u XZ_DEFAULTS -u XZ_OPT xz -9e -T1 -c < '" + path + "'").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::uint64_t total = 0;
  char buffer[65536];
  for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) total += n;
  return pclose(pipe) == 0 ? std::optional(total) : std::nullopt;
}

TEST(BookStats, CountsWhatTheXzCommandWritesToTheByte) {
  std::mt19937 random(3);
  std::string noise(300000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  GeneratorOptions novel;
  novel.words = 150000;
  const std::pair<const char*, std::string> cases[] = {
      {"nothing", ""},
      {"one line", "The light shall be shown from sunset to sunrise.\n"},
      {"bytes that do not compress", noise},
      {"a novel's plain text, in several compressed chunks", generatePlainText(novel)},
  };
  TemporaryFolder folder;
  for (const auto& [what, text] : cases) {
    writeTextFile(folder.file("text"), text);
    const std::optional<std::uint64_t> expected = xzCommandBytes(folder.file("text"));
    ASSERT_TRUE(expected) << "xz cannot be run";
    EXPECT_EQ(xzSize(text), expected) << what;
  }
}

TEST(BookStats, ReportsTheSectionsTheEncoderWroteAndXzOfThePlainText) {
  TemporaryFolder folder;
  GeneratorOptions options;
  options.words = 3000;
  const PressedBook pressed = pressInto(generateBookSource(options), folder.path().string());
  std::string error;
  const std::optional<LoadedBook> book = loadBookFolder(folder.path().string(), error);
  ASSERT_TRUE(book) << error;
  const std::optional<std::string> report = statsReport(*book, true, error);
  ASSERT_TRUE(report) << error;
  const SectionSizes& sizes = pressed.files.sizes;
  EXPECT_THAT(*report, HasSubstr("\"font\": " + std::to_string(sizes.fontBytes) + ", \"classes\": 28, \"checkpoints\": 389, "
                                 "\"lengths\": " + std::to_string(sizes.lengthBytes) + ", \"fragments\": " +
                                 std::to_string(sizes.fragmentBytes) + ", \"texts\": " + std::to_string(sizes.textBytes)));
  EXPECT_THAT(*report, HasSubstr("{\"name\": \"word-text bytes before letter restoration\", \"amount\": " +
                                 std::to_string(sizes.storedTextBytes) + ", \"limit\": 153712"));
  writeTextFile(folder.file("plain.txt"), renderPlainText(book->texts));
  EXPECT_THAT(*report, HasSubstr("\"xzBytes\": " + std::to_string(xzCommandBytes(folder.file("plain.txt")).value())));
}

}  // namespace
}  // namespace txr::press::testing
