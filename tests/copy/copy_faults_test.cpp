// Every file operation of a copy failing in turn, for a new file, an overwritten one and one
// appended to: the lines written before the failure stay, the file's message tells of it,
// no file is left open, and the screen before the copy comes back.
#include <gtest/gtest.h>

#include <sstream>

#include "copy/copy_fixtures.h"
#include "platform/folder_file_system.h"
#include "support/faulty_file_system.h"

namespace txr::testing {
namespace {

// Three rows: the copy writes three lines.
const TokenList threeRows = repeated("abcd", 10) + TokenList{"|", "efgh", "|", "ijkl", ".|"};
const std::string oldFile = "old\r\n";
const std::string copied =
    copiedLine("Abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd") + copiedLine("efgh") + copiedLine("ijkl.");

struct Way {
  const char* name;
  bool fileExists;
  const char* choice;  // the keys of the exists dialog
  std::string written;  // the file once the copy is done
};

std::string describe(const FileFault& fault) {
  std::ostringstream text;
  text << fileOperationName(fault.operation) << " " << fault.nth << " "
       << (fault.kind == FileFault::Kind::ShortCount ? "short" : "error");
  return text.str();
}

class CopyFaults : public ::testing::TestWithParam<Way> {
 protected:
  struct Attempt {
    explicit Attempt(const Way& way, const TestBook& book) : folder(book.folder()), files(folder) {
      const std::string path = book.files().file("COPIED.001");
      std::filesystem::remove(path);
      if (way.fileExists) writeConfigFile(path, std::vector<std::uint8_t>(oldFile.begin(), oldFile.end()));
      session = std::make_unique<ReaderSession>(book.folder(), book.edition(), SessionOptions{{}, {}, &files});
      session->run("Enter");
      reading = session->snapshot();
      openBefore = files.openFiles();
    }
    void copy(const Way& way) {
      session->run("C Enter Down Down Enter Down Enter");
      if (shows(*session, "Overwrite existing file")) session->run(way.choice);
    }
    FolderFileSystem folder;
    FaultyFileSystem files;
    std::unique_ptr<ReaderSession> session;
    ScreenSnapshot reading;
    std::size_t openBefore = 0;  // the book's own
  };

  TestBook book{oneChapter(threeRows)};
};

TEST_P(CopyFaults, EachOperationFailingInTurnKeepsWhatWasWritten) {
  const Way& way = GetParam();
  std::vector<FileFault> faults;
  {
    Attempt clean(way, book);
    clean.files.inject(std::nullopt);
    clean.copy(way);
    ASSERT_EQ(fileText(book.files().file("COPIED.001")), way.written);
    ASSERT_FALSE(shows(*clean.session, fileMessage));
    for (const FileOperation operation : allFileOperations) {
      for (unsigned n = 1; n <= clean.files.count(operation); ++n) {
        faults.push_back({operation, n, {}, FileFault::Kind::Error, DosError::WriteFault});
        if (operation == FileOperation::Write) faults.push_back({operation, n, {}, FileFault::Kind::ShortCount});
      }
    }
  }
  ASSERT_GE(faults.size(), 5U);
  for (const FileFault& fault : faults) {
    Attempt attempt(way, book);
    attempt.files.inject(fault);
    attempt.copy(way);
    const std::string what = describe(fault);
    EXPECT_TRUE(attempt.files.struck()) << what;
    const std::string file = fileText(book.files().file("COPIED.001"));
    const bool untouched = way.fileExists && file == oldFile;
    EXPECT_TRUE(untouched || way.written.substr(0, file.size()) == file) << what << ": what was written stays";
    // Only the free name's look-up may fail unseen: the proposal just stops there.
    const bool seen = fault.operation != FileOperation::Attributes;
    EXPECT_EQ(shows(*attempt.session, fileMessage), seen) << what;
    if (seen) attempt.session->run("Space");
    EXPECT_EQ(attempt.session->snapshot(), attempt.reading) << what;
    EXPECT_EQ(attempt.files.openFiles(), attempt.openBefore) << what << ": no file is left open";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CopyFaults,
                         ::testing::Values(Way{"New", false, "", copied},
                                           Way{"Overwritten", true, "Enter", copied},
                                           Way{"Appended", true, "Down Enter", oldFile + "\xC4\xC4\xC4\r\n" + copied}),
                         [](const ::testing::TestParamInfo<Way>& way) { return std::string(way.param.name); });

}  // namespace
}  // namespace txr::testing
