// txrpress build --epub as a user runs it: an EPUB with chapters, italics, a footnote and a
// cover reads in the reader with all of them in place; a hostile one is refused and leaves
// nothing behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "press/folder/book_folder.h"
#include "tools/press/epub/epub_fixtures.h"
#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

using ::testing::HasSubstr;

// Zips the fixture entries into book.epub in a temporary folder, runs txrpress on it and judges
// the exit code, the output and what is left on disk. The book that builds is then opened twice:
// loaded as a folder for its picture, and read in the reader by sending keys. The tests require
// TXR_BUILD_DIR in the environment before anything else. This constant is the attribute of one
// cell, two characters long, as it stands in a row of ReaderView's attributes.
constexpr std::string_view italicsAttribute = "78";

// Returns the path of the archive, which the refusals are expected to quote. The string is built
// from iterators, so zero bytes in the archive are kept.
std::string writeEpub(const TemporaryFolder& folder, const std::vector<ZipEntry>& entries) {
  const std::vector<std::uint8_t> bytes = zipArchive(entries);
  const std::string path = folder.file("book.epub");
  writeTextFile(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

// The row that holds `text`, or -1.
int rowOf(const std::vector<std::string>& rows, std::string_view text) {
  // The first row that matches wins. A text the reader wrapped over two rows is not found, so
  // callers look for pieces that fit on one.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].find(text) != std::string::npos) return static_cast<int>(r);
  }
  return -1;
}

TEST(EpubCommand, ABookReadsWithItsChaptersItalicsNoteAndCover) {
  ASSERT_TRUE(std::getenv("TXR_BUILD_DIR"));
  TemporaryFolder folder;
  const std::string epub = writeEpub(folder, fixtureBook("story.xhtml", {{"OEBPS/cover.png", pngImage(600, 900)}}));
  const CommandRun built = txrpress("build --epub " + epub + " --out " + folder.file("book"));
  ASSERT_EQ(built.exitCode, 0) << built.output;
  std::string error;
  const std::optional<LoadedBook> book = loadBookFolder(folder.file("book"), error);
  ASSERT_TRUE(book) << error;
  ASSERT_TRUE(book->picture);  // the cover, shown first, before the text
  // Only the proportions are compared, about 0.667 here, with room for a size rounded to whole
  // pixels.
  EXPECT_NEAR(static_cast<double>(book->picture->width) / book->picture->height, 600.0 / 900.0, 0.02);
  const std::string edition = readTextFile(folder.file("book/edition.txt"));
  EXPECT_THAT(edition, HasSubstr("chapter 1 \"One\""));
  EXPECT_THAT(edition, HasSubstr("\"Two - the Return\""));

  // A book without a picture needs one Enter to reach the text; the cover in front of it takes
  // another.
  const ReaderView page = readerView(folder.file("book"), "Enter Enter");
  EXPECT_NE(rowOf(page.text, "The Keeper's Arrival"), -1);
  const int row = rowOf(page.text, "She came on the last boat<Note> of October.");
  ASSERT_NE(row, -1);
  const std::size_t boat = page.text[static_cast<std::size_t>(row)].find("boat");
  // Each cell has two characters in the attribute row, so column 30 would start at character 60.
  EXPECT_EQ(page.attributes[static_cast<std::size_t>(row)].substr(2 * boat, 2), italicsAttribute);
  EXPECT_NE(rowOf(page.text, "The Return"), -1);

  // N opens the note in place: the "<Note>" seen above becomes its full text, which wraps, so its
  // end is looked for on the row below.
  const std::vector<std::string> shown = readerScreen(folder.file("book"), "Enter Enter N");
  const int note = rowOf(shown, "boat<Note: It runs once a");
  ASSERT_NE(note, -1);
  EXPECT_THAT(shown[static_cast<std::size_t>(note) + 1], HasSubstr("month.> of October."));
}

TEST(EpubCommand, AHostileContainerIsRefusedAndNothingIsWritten) {
  ASSERT_TRUE(std::getenv("TXR_BUILD_DIR"));
  TemporaryFolder folder;
  const std::string epub = writeEpub(folder, fixtureBook("story.xhtml", {{"../escaped.txt", "x"}}));
  const CommandRun refused = txrpress("build --epub " + epub + " --out " + folder.file("book"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.output, HasSubstr(epub + ": the entry \"../escaped.txt\" climbs out of the book"));
  // An entry climbing out of the output folder would land in this one, so the listing may hold
  // only the archive. The check after it covers a climb out of this folder.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"book.epub"});
  EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escaped.txt"));
}

TEST(EpubCommand, ADocumentInAnEncodingThatCannotBeReadGetsOnlyThePresssOwnRefusal) {
  ASSERT_TRUE(std::getenv("TXR_BUILD_DIR"));
  TemporaryFolder folder;
  std::vector<ZipEntry> entries = fixtureBook("story.xhtml");
  for (ZipEntry& entry : entries) {
    // fixtureBook stores its chapter under this name whichever fixture it was given, so the rest
    // of the book stays as it was.
    if (entry.name != "OEBPS/text/chapter.xhtml") continue;
    entry.bytes = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                  "<body><p>A \xD7\xFF line.</p></body></html>\n";
  }
  const CommandRun refused = txrpress("build --epub " + writeEpub(folder, entries) + " --no-check --out " + folder.file("book"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.output, HasSubstr("chapter.xhtml"));
  // One line, the press's, and nothing that libxml2 would print by itself.
  EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
}

TEST(EpubCommand, CharactersWithoutACodeAreNamedWithTheirFileAndLine) {
  ASSERT_TRUE(std::getenv("TXR_BUILD_DIR"));
  TemporaryFolder folder;
  const std::string epub = writeEpub(folder, fixtureBook("unshown.xhtml"));
  const CommandRun refused = txrpress("build --epub " + epub + " --out " + folder.file("book"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.output, HasSubstr(epub + ": OEBPS/text/chapter.xhtml:6: the character U+0142"));
  // With --replace the same archive builds into the same folder, so the refused run must have left
  // nothing there that stands in the way.
  EXPECT_EQ(txrpress("build --epub " + epub + " --replace --no-check --out " + folder.file("book")).exitCode, 0);
}

}  // namespace
}  // namespace txr::press::testing
