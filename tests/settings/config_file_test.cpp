// The configuration file as the reader writes and reads it, and what it does with a file
// that is damaged, read-only, or cannot be written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "platform/folder_file_system.h"
#include "commands/bookmark_list.h"
#include "settings/config_fixtures.h"
#include "support/faulty_file_system.h"
#include "support/named_pipe.h"

namespace txr::testing {
namespace {

// One settings record and no bookmarks: tag 2, both margins 12 (0x0C), scroll speed 4 in two bytes
// with the low one first, notes mode 1, then eight colours of three bytes each, 6 + 24 = 30.
const Bytes defaultFile{0x02, 0x0C, 0x0C, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x30, 0x27, 0x1A, 0x24, 0x27, 0x18,
                        0x28, 0x28, 0x29, 0x2C, 0x2A, 0x14, 0x30, 0x32, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// count may not exceed bytes.size(), as the end iterator is not checked against the vector.
Bytes firstBytes(const Bytes& bytes, std::size_t count) { return Bytes(bytes.begin(), bytes.begin() + count); }

TEST(ConfigFile, WithoutAFileSaveWritesTheThirtyDefaultBytes) {
  TestBook book(smallBook());
  // Listed before the session starts, so a temporary file left behind by the save would show as an
  // extra name.
  std::vector<std::string> entries = book.files().entries();
  ReaderSession session(book.folder(), book.edition());
  session.run("Enter S");
  EXPECT_EQ(readFileBytes(book.files().file("TXR314.CNF")), defaultFile);
  entries.push_back("TXR314.CNF");
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(book.files().entries(), entries) << "nothing is left beside the file";
  EXPECT_EQ(session.beeps(), 0U);
}

// A record is a tag, a 12-byte head and the label, so labels of 0 and 77 give 13 and 90 bytes: 30
// + 13 + 90 = 133. Loading and saving without a change has to give back the same bytes at both
// ends of the label's range.
TEST(ConfigFile, BookmarksWithLabelsOfZeroAndSeventySevenCharactersMake133Bytes) {
  TestBook book(smallBook());
  const Bytes file = defaultFile + bookmarkRecord(150, 0) + bookmarkRecord(170, 77);
  writeConfigFile(book.files().file("TXR314.CNF"), file);
  ReaderSession session(book.folder(), book.edition());
  EXPECT_EQ(session.reader().config.bookmarks.count, 2U);
  session.run("Enter S");
  EXPECT_EQ(readFileBytes(book.files().file("TXR314.CNF")), file);
  EXPECT_EQ(file.size(), 133U);
}

// The bytes 0, 3 and 9 are no known tags and are stepped over one at a time; skipping more would
// swallow the tag of the record that follows. The second settings record overrides all four values
// of the first, and the bookmark after it still counts.
TEST(ConfigFile, OtherTagsAreSkippedAndTheLastSettingsRecordWins) {
  TestBook book(smallBook());
  writeConfigFile(book.files().file("TXR314.CNF"), Bytes{0, 3} + settingsRecord({3, 4, 7, 2}) + Bytes{9} +
                                                       settingsRecord({5, 6, 8, 0}) + bookmarkRecord(160, 2));
  ReaderSession session(book.folder(), book.edition());
  const SettingsBlock& settings = session.reader().settings;
  EXPECT_EQ(settings.leftMargin, 5);
  EXPECT_EQ(settings.rightMargin, 6);
  EXPECT_EQ(settings.scrollSpeed, 8);
  EXPECT_EQ(settings.notesMode, 0);
  EXPECT_EQ(session.reader().config.bookmarks.count, 1U);
  EXPECT_EQ(session.reader().input.loadedScrollSpeed, 8);
}

struct DamagedCase {
  const char* what;
  Bytes file;
  unsigned bookmarks;
};

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

// The state in memory is checked after loading. The loop over the bookmarks has work to do only in
// the cases that keep some.
TEST_P(DamagedFile, NeverLeadsOutsideTheBook) {
  const DamagedCase& damaged = GetParam();
  TestBook book(smallBook());
  writeConfigFile(book.files().file("TXR314.CNF"), damaged.file);
  ReaderSession session(book.folder(), book.edition());
  session.run("Enter");
  const Reader& reader = session.reader();
  EXPECT_EQ(reader.config.bookmarks.count, damaged.bookmarks) << damaged.what;
  EXPECT_LE(reader.settings.leftMargin, 19) << damaged.what;
  EXPECT_LE(reader.settings.rightMargin, 19) << damaged.what;
  EXPECT_LE(reader.settings.scrollSpeed, 9) << damaged.what;
  EXPECT_LE(reader.settings.notesMode, 2) << damaged.what;
  for (const DacColour& colour : reader.settings.palette.registers) {
    EXPECT_LE(std::max({colour.red, colour.green, colour.blue}), 63) << damaged.what;
  }
  for (unsigned i = 0; i < reader.config.bookmarks.count; ++i) {
    const BookmarkRecord bookmark = bookmarkAt(reader.config.bookmarks, i);
    // A bookmark that is kept lies between checkpoints 1 and 35; the help page comes before
    // checkpoint 1.
    EXPECT_GE(bookmark.lineStart.tokenNumber, reader.book.checkpoints.tokens[1]) << damaged.what;
    EXPECT_LE(bookmark.lineStart.tokenNumber, reader.book.checkpoints.tokens[35]) << damaged.what;
  }
}

Bytes outOfRangeSettings() {
  Bytes record = settingsRecord({40, 200, 300, 7});
  // The first six bytes are the tag, two margins, the two-byte speed and the notes mode; the
  // colours start at index 6, and 0xFF is above the 63 a component may have.
  for (std::size_t i = 6; i < record.size(); ++i) record[i] = 0xFF;
  return record;
}

// Each record has the longest label and takes 90 bytes in the file, 89 in the store, which does
// not keep the tag.
Bytes manyBookmarks(unsigned count) {
  Bytes file;
  for (unsigned i = 0; i < count; ++i) file = file + bookmarkRecord(150, 77);
  return file;
}

// The settings record keeps 12 of its 30 bytes, the first bookmark 3 of its 4 token bytes, and the
// cut label 7 of its 30 letters, as 20 bytes less 13 for tag and head leave 7. The label of 90 is
// refused, but its whole record is passed over, so the good bookmark behind it is found. In the
// last case 8512 / 89 = 95 of the 120 bookmarks fit.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedFile,
    ::testing::Values(
        DamagedCase{"a settings record cut short", firstBytes(defaultFile, 12), 0},
        DamagedCase{"a bookmark cut short", defaultFile + Bytes{1, 150, 0, 0}, 0},
        DamagedCase{"a label running past the end of the file",
                    defaultFile + firstBytes(bookmarkRecord(150, 30), 20), 0},
        DamagedCase{"a label longer than 77 characters, then a good bookmark",
                    defaultFile + bookmarkRecord(150, 90) + bookmarkRecord(151, 3), 1},
        DamagedCase{"values above their limits are held at the limits", outOfRangeSettings(), 0},
        DamagedCase{"a bookmark beyond the end of the book", defaultFile + bookmarkRecord(0x00FFFFFF, 2), 0},
        DamagedCase{"a bookmark inside the help page", defaultFile + bookmarkRecord(3, 2), 0},
        DamagedCase{"a bookmark whose format state has bits the text never sets",
                    defaultFile + bookmarkRecord(150, 2, 0x8080), 0},
        DamagedCase{"more bookmarks than the store holds", defaultFile + manyBookmarks(120), 8512 / 89}));

TEST(ConfigFile, AReadOnlyFileIsReadButNeverWritten) {
  TestBook book(smallBook());
  const std::string path = book.files().file("TXR314.CNF");
  const Bytes file = settingsRecord({3, 4, 4, 1});
  writeConfigFile(path, file);
  ::chmod(path.c_str(), 0444);
  ReaderSession session(book.folder(), book.edition());
  EXPECT_EQ(session.reader().settings.leftMargin, 3);
  session.run("Enter");
  const ScreenSnapshot reading = session.snapshot();
  session.run("S");
  EXPECT_EQ(session.text()[2].substr(0, 1), " ");
  EXPECT_NE(session.text()[2].find("\u2551 Cannot access configuration file TXR314.CNF; press any key \u2551"),
            std::string::npos);
  EXPECT_EQ(session.beeps(), 1U);
  session.run("Space");
  EXPECT_EQ(session.snapshot(), reading);
  EXPECT_EQ(readFileBytes(path), file);
}

TEST(ConfigFile, ASaveThatFailsInTheMiddleKeepsTheOldFileWhole) {
  TestBook book(smallBook());
  const std::string path = book.files().file("TXR314.CNF");
  const Bytes file = settingsRecord({3, 4, 4, 1}) + bookmarkRecord(150, 10);
  writeConfigFile(path, file);
  FolderFileSystem folder(book.folder());
  FaultyFileSystem files(folder);
  ReaderSession session(book.folder(), book.edition(), SessionOptions{{}, {}, &files});
  // Moves the left margin from 3 to 4, so a save that went through would leave other bytes than
  // the old file has.
  session.run("Enter M Right Enter");
  const std::vector<std::string> entries = book.files().entries();
  // The new contents are 30 + 23 = 53 bytes, so room for 40 runs out inside the bookmark record.
  files.fillDiskAfter(40);
  session.run("S");
  EXPECT_EQ(readFileBytes(path), file);
  EXPECT_EQ(book.files().entries(), entries);
  EXPECT_EQ(session.beeps(), 1U);
  EXPECT_EQ(session.reader().config.configAttributes, 0);
}

// TXR314.NEW is there before the save and must be neither overwritten nor removed, while the save
// itself still succeeds.
TEST(ConfigFile, AFileOfTheUserIsNeverTakenForTheNewOne) {
  TestBook book(smallBook());
  const Bytes mine{'m', 'i', 'n', 'e'};
  writeConfigFile(book.files().file("TXR314.NEW"), mine);
  ReaderSession session(book.folder(), book.edition());
  session.run("Enter S");
  EXPECT_EQ(readFileBytes(book.files().file("TXR314.CNF")), defaultFile);
  EXPECT_EQ(readFileBytes(book.files().file("TXR314.NEW")), mine);
}

enum class Change { MadeReadOnly, ReplacedByAPipe, ReplacedByAFolder, PipePutInPlace };

struct ChangeCase {
  const char* what;
  Change change;
};

class ChangedWhileReading : public ::testing::TestWithParam<ChangeCase> {};

// The attributes are looked at again when saving, as the create of a file that may not be
// written would fail.
TEST_P(ChangedWhileReading, TheFileIsNotReplacedAndTheMessageShows) {
  const ChangeCase& given = GetParam();
  TestBook book(smallBook());
  const std::string path = book.files().file("TXR314.CNF");
  const Bytes file = settingsRecord({3, 4, 4, 1});
  // Only the pipe put in place starts without a configuration file; the other three changes need
  // one to act on.
  if (given.change != Change::PipePutInPlace) writeConfigFile(path, file);
  ReaderSession session(book.folder(), book.edition());
  session.run("Enter M Right Enter");
  const ScreenSnapshot reading = session.snapshot();
  std::unique_ptr<NamedPipe> pipe;
  switch (given.change) {
    case Change::MadeReadOnly:
      ::chmod(path.c_str(), 0444);
      break;
    case Change::ReplacedByAFolder:
      std::filesystem::remove(path);
      std::filesystem::create_directory(path);
      break;
    case Change::ReplacedByAPipe:
      std::filesystem::remove(path);
      // A pipe needs a free path, so the old file is removed first and the rest is shared with the
      // next case.
      [[fallthrough]];
    case Change::PipePutInPlace:
      pipe = std::make_unique<NamedPipe>(path);
      break;
  }
  const auto before = std::filesystem::status(path);
  session.run("S");
  EXPECT_TRUE(showsConfigMessage(session)) << given.what;
  EXPECT_EQ(session.beeps(), 1U) << given.what;
  session.run("Space");
  EXPECT_EQ(session.snapshot(), reading) << given.what;
  const auto after = std::filesystem::status(path);
  EXPECT_EQ(after.type(), before.type()) << given.what;
  EXPECT_EQ(after.permissions(), before.permissions()) << given.what;
  // Only here is there still a regular file to read; reading the pipe would wait for a writer.
  if (given.change == Change::MadeReadOnly) {
    EXPECT_EQ(readFileBytes(path), file);
  }
  // Opening a pipe can wait until its other end is opened, so a save that did so would have hung
  // until it was released.
  if (pipe) {
    EXPECT_FALSE(pipe->hadToReleaseAWaiter()) << given.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedWhileReading,
    ::testing::Values(ChangeCase{"made read-only", Change::MadeReadOnly},
                      ChangeCase{"replaced by a pipe", Change::ReplacedByAPipe},
                      ChangeCase{"replaced by a folder", Change::ReplacedByAFolder},
                      ChangeCase{"a pipe put where there was no file", Change::PipePutInPlace}));

}  // namespace
}  // namespace txr::testing
