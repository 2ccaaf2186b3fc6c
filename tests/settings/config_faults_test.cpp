// Every file operation of the configuration's save and load failing in turn, and a disk that
// fills up: the message shows exactly when the new file is not in place, the file is always
// the old one or the new one whole, nothing is left beside it, and the reader goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "platform/folder_file_system.h"
#include "settings/config_fixtures.h"
#include "support/faulty_file_system.h"

namespace txr::testing {
namespace {

// A bookmark and no settings record: the new file is longer than the old.
const Bytes oldFile = bookmarkRecord(150, 2);

std::string describe(const FileFault& fault) {
  std::ostringstream text;
  text << fileOperationName(fault.operation) << " " << fault.nth << " "
       << (fault.kind == FileFault::Kind::ShortCount ? "short" : "error ") << static_cast<int>(fault.error);
  return text.str();
}

// The faults to try: each operation the save made, in turn, with each way it can fail.
std::vector<FileFault> everyFaultOf(const FaultyFileSystem& files) {
  std::vector<FileFault> faults;
  for (const FileOperation operation : allFileOperations) {
    for (unsigned n = 1; n <= files.count(operation); ++n) {
      faults.push_back({operation, n, {}, FileFault::Kind::Error, DosError::WriteFault});
      faults.push_back({operation, n, {}, FileFault::Kind::Error, DosError::AccessDenied});
      if (operation == FileOperation::Read || operation == FileOperation::Write) {
        faults.push_back({operation, n, {}, FileFault::Kind::ShortCount, DosError::None});
      }
    }
  }
  return faults;
}

class SaveFaults : public ::testing::TestWithParam<bool> {
 protected:
  // A reader on the old file with its left margin moved one on, ready to save.
  struct Attempt {
    Attempt(const TestBook& book, bool folderTakesNewFiles) : folder(book.folder()), files(folder) {
      writeConfigFile(book.files().file("TXR314.CNF"), oldFile);
      if (!folderTakesNewFiles) files.refuse(FileOperation::CreateUnique, DosError::AccessDenied);
      session = std::make_unique<ReaderSession>(book.folder(), book.edition(), SessionOptions{{}, {}, &files});
      session->run("Enter M Right Enter");
      reading = session->snapshot();
    }
    FolderFileSystem folder;
    FaultyFileSystem files;
    std::unique_ptr<ReaderSession> session;
    ScreenSnapshot reading;
  };

  bool folderTakesNewFiles() const { return GetParam(); }

  void check(Attempt& attempt, const std::string& what) {
    const Bytes file = readFileBytes(path);
    EXPECT_TRUE(file == oldFile || file == newFile) << what;
    EXPECT_EQ(showsConfigMessage(*attempt.session), file != newFile) << what;
    EXPECT_EQ(book.files().entries(), entries) << what;
    if (showsConfigMessage(*attempt.session)) attempt.session->run("Space");
    EXPECT_EQ(attempt.session->snapshot(), attempt.reading) << what;
    attempt.files.inject(std::nullopt);
    attempt.files.fillDiskAfter(std::nullopt);
    attempt.session->run("S");
    EXPECT_FALSE(showsConfigMessage(*attempt.session)) << what << ", saved again";
    EXPECT_EQ(readFileBytes(path), newFile) << what << ", saved again";
  }

  TestBook book{smallBook()};
  std::string path = book.files().file("TXR314.CNF");
  Bytes newFile = settingsRecord({13, 12, 4, 1}) + oldFile;
  std::vector<std::string> entries = [this] {
    writeConfigFile(path, oldFile);
    return book.files().entries();
  }();
};

TEST_P(SaveFaults, EachOperationFailingInTurnLosesNothing) {
  std::vector<FileFault> faults;
  {
    Attempt clean(book, folderTakesNewFiles());
    clean.files.inject(std::nullopt);
    clean.session->run("S");
    ASSERT_FALSE(showsConfigMessage(*clean.session));
    ASSERT_EQ(readFileBytes(path), newFile);
    faults = everyFaultOf(clean.files);
  }
  ASSERT_GE(faults.size(), 8U);
  for (const FileFault& fault : faults) {
    Attempt attempt(book, folderTakesNewFiles());
    attempt.files.inject(fault);
    attempt.session->run("S");
    EXPECT_TRUE(attempt.files.struck()) << describe(fault);
    check(attempt, describe(fault));
  }
}

// In place, only the bytes the file grows by need room.
TEST_P(SaveFaults, AFullDiskLosesNothing) {
  const std::size_t needed = folderTakesNewFiles() ? newFile.size() : newFile.size() - oldFile.size();
  for (std::size_t room = 0; room <= newFile.size(); room += 5) {
    Attempt attempt(book, folderTakesNewFiles());
    attempt.files.fillDiskAfter(room);
    attempt.session->run("S");
    EXPECT_EQ(showsConfigMessage(*attempt.session), room < needed) << "room for " << room;
    check(attempt, "room for " + std::to_string(room));
  }
}

std::string folderKind(const ::testing::TestParamInfo<bool>& folder) {
  return folder.param ? "ReplacedWhole" : "RewrittenInPlace";
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveFaults, ::testing::Values(true, false), folderKind);

struct LoadCase {
  FileOperation operation;
  bool message;
  bool loaded;
};

class LoadFaults : public ::testing::TestWithParam<LoadCase> {};

// The reader goes on either way: with the file's settings, or with the defaults.
TEST_P(LoadFaults, GiveTheMessageOrTheSettingsAndTheReaderGoesOn) {
  const LoadCase& given = GetParam();
  const std::string what(fileOperationName(given.operation));
  TestBook book(smallBook());
  const std::string path = book.files().file("TXR314.CNF");
  const Bytes file = settingsRecord({3, 4, 4, 1}) + oldFile;
  writeConfigFile(path, file);
  FolderFileSystem folder(book.folder());
  FaultyFileSystem files(folder);
  ScreenSnapshot expected;
  {
    if (!given.loaded) std::filesystem::remove(path);
    ReaderSession reference(book.folder(), book.edition());
    reference.run("Enter");
    expected = reference.snapshot();
    writeConfigFile(path, file);
  }
  files.inject(FileFault{given.operation, 1, "TXR314.CNF", FileFault::Kind::Error, DosError::ReadFault});
  ReaderSession session(book.folder(), book.edition(), SessionOptions{{}, {}, &files});
  EXPECT_TRUE(files.struck()) << what;
  EXPECT_EQ(showsConfigMessage(session), given.message) << what;
  session.run(given.message ? "Space Enter" : "Enter");
  EXPECT_EQ(session.reader().settings.leftMargin, given.loaded ? 3 : 12) << what;
  EXPECT_EQ(session.reader().config.bookmarks.count, given.loaded ? 1U : 0U) << what;
  EXPECT_EQ(session.snapshot(), expected) << what;
  EXPECT_EQ(readFileBytes(path), file) << what;
}

INSTANTIATE_TEST_SUITE_P(Operations, LoadFaults,
                         ::testing::Values(LoadCase{FileOperation::Attributes, false, false},
                                           LoadCase{FileOperation::Open, true, false},
                                           LoadCase{FileOperation::Read, true, false},
                                           LoadCase{FileOperation::Close, false, true}));

}  // namespace
}  // namespace txr::testing
