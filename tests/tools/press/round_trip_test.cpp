// dump writes a book back as a source that presses to the very same files: on the sample
// book (with its picture) and on generated books of both kinds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "press/folder/book_folder.h"
#include "press/generator/book_generator.h"
#include "press/picture/picture_file.h"
#include "press/plain/plain_import.h"
#include "press/source/source_writer.h"
#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

std::string dumped(const std::string& folder, std::optional<PictureImage>& picture) {
  std::string error;
  const std::optional<LoadedBook> book = loadBookFolder(folder, error);
  EXPECT_TRUE(book) << error;
  if (!book) return {};
  picture = book->picture;
  std::array<std::uint32_t, checkpoints> table{};
  std::copy_n(book->data->checkpoints.tokens.begin(), checkpoints, table.begin());
  const WrittenSource source = writeBookSource(book->texts, table, book->edition, std::nullopt);
  EXPECT_EQ(source.error, "");
  return source.text;
}

void expectSameFiles(const PressedBook& first, const PressedBook& second) {
  EXPECT_TRUE(first.files.bookFile == second.files.bookFile);
  EXPECT_TRUE(first.files.streamFile == second.files.streamFile);
  EXPECT_TRUE(first.files.pictureFile == second.files.pictureFile);
  EXPECT_EQ(writeEditionFile(first.edition), writeEditionFile(second.edition));
}

void expectRoundTrip(const std::string& source, const std::optional<PictureImage>& picture = std::nullopt) {
  TemporaryFolder first;
  const PressedBook pressed = pressInto(source, first.path(), picture);
  std::optional<PictureImage> dumpedPicture;
  const std::string again = dumped(first.path(), dumpedPicture);
  TemporaryFolder second;
  expectSameFiles(pressed, pressInto(again, second.path(), dumpedPicture));
}

TEST(RoundTrip, TheSampleBookPressesBackToTheSameFiles) {
  // The build folder comes from the test's environment; the source tree is where this file is.
  const char* buildDir = std::getenv("TXR_BUILD_DIR");
  ASSERT_TRUE(buildDir);
  const std::string sourceDir = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path().string();
  std::string error;
  const std::optional<PictureImage> picture =
      readPicture(std::string(buildDir) + "/books/sample/kell-point.pgm", error);
  ASSERT_TRUE(picture) << error;
  expectRoundTrip(readTextFile(sourceDir + "/books/sample/kell-point.book"), picture);
}

TEST(RoundTrip, GeneratedSourcesPressBackToTheSameFiles) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    GeneratorOptions options;
    options.seed = seed;
    options.words = 6000;
    options.chapters = 8 + static_cast<std::uint32_t>(seed) * 15;  // 23 and more: some chapters group
    expectRoundTrip(generateBookSource(options));
  }
}

TEST(RoundTrip, AwkwardSourcesPressBackToTheSameFiles) {
  const char* bodies[] = {
      "A hard break at the end\\\n\nNext paragraph.",
      "A note {that runs\nover two lines\n} and goes on.",
      "> A quotation\n>\n> with an empty line.\n\n> Ends with a break\\",
      "\\# not a heading, \\^ nor \\> nor \\@ at line starts\n\n\\-- nor \\*",
      "# The _Margarethe_ -- lost\n\nText.\n\n\n\n^ After three blank lines\n@chapter\nNo heading here.",
      "Hyphens \\-\\- two, a dash -- and\\tfour spaces.\n\n@poem\n  Indented,\n\n    and a stanza.\n@end\nDirectly after.",
      "Text.\n\n# Two\n# Three\n\nChapters close together.",
      "Pictures below the space and past the tilde: \u2640, \u263A and \u2302.",
      "\\\n# A heading after a lone break",
      "\\\n\\\n\n^ Two of them, a blank line and a centred line",
      "> \\\n\nIn a quotation.",
      ">\n> _After_ an empty first line of a quotation.",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    expectRoundTrip(withHeader(body));
  }
}

TEST(RoundTrip, HeadingsOfBlanksOnlyOrWithBlanksAtTheirEndsKeepTheirTitles) {
  // Each chapter is long enough for a checkpoint of its own, and so for its title in the index.
  std::string body;
  for (const char* heading : {"# One", "# _ _", "# _ Blanks at its ends\\t_"}) {
    body += std::string(heading) + "\n\n";
    for (int p = 0; p < 40; ++p) body += "Some words of the chapter go on and on here.\n\n";
  }
  expectRoundTrip(withHeader(body));
}

TEST(RoundTrip, ImportedPlainTextsPressBackToTheSameFiles) {
  GeneratorOptions options;
  options.seed = 9;
  options.words = 8000;
  ParsedSource parsed;
  std::vector<std::string> warnings;
  ASSERT_FALSE(importPlainText(generatePlainText(options), {}, parsed, warnings));
  const PressResult pressed = pressBook(parsed, std::nullopt);
  ASSERT_TRUE(pressed.book);
  TemporaryFolder first;
  writeTextFile(first.file("TXR314.DCO"), std::string(pressed.book->files.bookFile.begin(), pressed.book->files.bookFile.end()));
  writeTextFile(first.file("TXR314.TCO"), std::string(pressed.book->files.streamFile.begin(), pressed.book->files.streamFile.end()));
  writeTextFile(first.file("edition.txt"), writeEditionFile(pressed.book->edition));
  std::optional<PictureImage> none;
  TemporaryFolder second;
  expectSameFiles(*pressed.book, pressInto(dumped(first.path(), none), second.path()));
}

}  // namespace
}  // namespace txr::press::testing
