// Where a save puts the configuration: through a link to the file it names, wherever that
// is, and in place when the folder takes no new file; the file keeps its mode either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/folder_file_system.h"
#include "settings/config_fixtures.h"
#include "support/faulty_file_system.h"

namespace txr::testing {
namespace {

// What the reader writes for its settings as they stand, without bookmarks.
Bytes savedSettings(const ReaderSession& session) {
  const SettingsBlock& settings = session.reader().settings;
  // The colours are not passed on, so the comparison holds only for a session that keeps the ones
  // settingsRecord puts in.
  return settingsRecord({settings.leftMargin, settings.rightMargin, settings.scrollSpeed, settings.notesMode});
}

// Tells a rewrite in place, which keeps the inode, from a new file renamed over the path, which
// brings its own.
ino_t inodeOf(const std::string& path) {
  struct stat status{};
  ::stat(path.c_str(), &status);
  return status.st_ino;
}

enum class LinkForm { SameFolder, OtherFolder, Absolute, Chain, OtherFileSystem };

struct LinkCase {
  const char* what;
  LinkForm form;
};

class LinkedFile : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkedFile, IsReadAndASaveWritesThroughTheLink) {
  const LinkCase& given = GetParam();
  const bool otherFileSystem = given.form == LinkForm::OtherFileSystem;
  // A rename cannot cross file systems, so a new file made in the book's folder could not be moved
  // onto the target here. The case needs a folder on a second file system and is skipped where
  // /dev/shm is missing.
  if (otherFileSystem && !std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no second file system";
  TestBook book(smallBook());
  TemporaryFolder elsewhere(otherFileSystem ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path());
  const std::string inBook = book.files().file("real.cnf");
  const std::string target = given.form == LinkForm::SameFolder ? inBook : elsewhere.file("real.cnf");
  writeConfigFile(target, settingsRecord({3, 4, 4, 1}));
  ::chmod(target.c_str(), 0640);
  std::string linkText = target;
  if (given.form == LinkForm::SameFolder) linkText = "real.cnf";
  // The ../ is resolved from the book's folder, so this works only while that folder and elsewhere
  // have the same parent.
  if (given.form == LinkForm::OtherFolder) linkText = "../" + elsewhere.path().filename().string() + "/real.cnf";
  const std::string link = book.files().file("TXR314.CNF");
  // TXR314.CNF leads to step, and step to real.cnf; the save has to follow both and leave both
  // standing.
  if (given.form == LinkForm::Chain) {
    std::filesystem::create_symlink(target, elsewhere.file("step"));
    linkText = elsewhere.file("step");
  }
  std::filesystem::create_symlink(linkText, link);
  // Listed once the links stand, so that only what the session adds or removes makes a difference.
  const std::vector<std::string> entries = book.files().entries();
  const std::vector<std::string> entriesElsewhere = elsewhere.entries();

  ReaderSession session(book.folder(), book.edition());
  EXPECT_EQ(session.reader().settings.leftMargin, 3) << given.what;
  session.run("Enter M Right Enter S");
  EXPECT_FALSE(showsConfigMessage(session)) << given.what;
  EXPECT_EQ(session.reader().settings.leftMargin, 4) << given.what;
  EXPECT_EQ(readFileBytes(target), savedSettings(session)) << given.what;
  // Renaming a new file over TXR314.CNF itself would put a plain file where the link was and leave
  // the target old.
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << given.what;
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), linkText) << given.what;
  // These bits are the 0640 set above; a file created afresh would usually get 0644 instead.
  EXPECT_EQ(std::filesystem::status(target).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read)
      << given.what;
  EXPECT_EQ(book.files().entries(), entries) << given.what;
  EXPECT_EQ(elsewhere.entries(), entriesElsewhere) << given.what;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LinkedFile,
    ::testing::Values(LinkCase{"a link to a file beside it", LinkForm::SameFolder},
                      LinkCase{"a relative link into another folder", LinkForm::OtherFolder},
                      LinkCase{"an absolute link", LinkForm::Absolute},
                      LinkCase{"a link to a link", LinkForm::Chain},
                      LinkCase{"a link to another file system", LinkForm::OtherFileSystem}));

// A shared book folder the user may not add files to, with a configuration file they may write.
struct FolderTakingNoNewFile : ::testing::Test {
  FolderTakingNoNewFile() { files.refuse(FileOperation::CreateUnique, DosError::AccessDenied); }

  // The members are built in this order, as path and folder are made from book, and files from
  // folder; the constructor's body then sets the refusal before a session exists.
  TestBook book{smallBook()};
  std::string path = book.files().file("TXR314.CNF");
  FolderFileSystem folder{book.folder()};
  FaultyFileSystem files{folder};
};

TEST_F(FolderTakingNoNewFile, HasTheFileRewrittenInPlaceAndCutToItsNewLength) {
  const Bytes bookmark = bookmarkRecord(150, 2);
  // The five zero bytes are skipped when loading and not written back, so the file shrinks from 50
  // bytes to 45, and five old bytes would trail it if it were not cut.
  writeConfigFile(path, settingsRecord({3, 4, 4, 1}) + Bytes{0, 0, 0, 0, 0} + bookmark);
  const ino_t inode = inodeOf(path);
  const std::vector<std::string> entries = book.files().entries();
  ReaderSession session(book.folder(), book.edition(), SessionOptions{{}, {}, &files});
  ASSERT_EQ(session.reader().config.bookmarks.count, 1U);
  session.run("Enter M Right Enter S");
  EXPECT_FALSE(showsConfigMessage(session));
  EXPECT_EQ(readFileBytes(path), savedSettings(session) + bookmark);
  EXPECT_EQ(inodeOf(path), inode);
  EXPECT_EQ(book.files().entries(), entries);
}

// There is no old file to write into and no new one can be made, so the save has nowhere to go.
TEST_F(FolderTakingNoNewFile, CannotHaveAFileCreated) {
  const std::vector<std::string> entries = book.files().entries();
  ReaderSession session(book.folder(), book.edition(), SessionOptions{{}, {}, &files});
  session.run("Enter S");
  EXPECT_TRUE(showsConfigMessage(session));
  EXPECT_EQ(book.files().entries(), entries);
}

}  // namespace
}  // namespace txr::testing
