// The folder's file calls where the reader's own tests cannot see them: the names of new
// files made for a replacement, and DOS paths into the folders below the book folder.
#include "platform/folder_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temporary_folder.h"

namespace txr::testing {
namespace {

// A DOS name needs at least one character before its dot, so a name that starts with a dot cannot
// clash with a file of the book.
TEST(FolderFileSystem, UniqueFilesHaveNamesNoDosFileCanHaveAndAreEachNew) {
  TemporaryFolder folder;
  FolderFileSystem files(folder.path().string());
  const auto first = files.createUnique();
  const auto second = files.createUnique();
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  EXPECT_NE(first.value.name.view(), second.value.name.view());
  EXPECT_NE(first.value.handle, second.value.handle);
  for (const auto& unique : {first.value, second.value}) {
    EXPECT_EQ(unique.name.view().front(), '.') << unique.name.view();
    EXPECT_TRUE(files.write(unique.handle, std::vector<std::uint8_t>{1, 2, 3}).ok());
    EXPECT_EQ(files.close(unique.handle), DosError::None);
  }
  // Closing a handle does not remove its file, so both are still in the folder.
  EXPECT_EQ(folder.entries().size(), 2U);
  // The first name stays taken after its close, and createNew refuses it instead of emptying the
  // file.
  EXPECT_EQ(files.createNew(first.value.name.view()).error, DosError::FileExists);
}

TEST(FolderFileSystem, ADosPathLeadsIntoTheFoldersBelowWhateverTheirCase) {
  TemporaryFolder folder;
  std::filesystem::create_directories(folder.path() / "Notes" / "Old");
  FolderFileSystem files(folder.path().string());
  // The book folder serves as the current folder and as the root of either drive: "C:NOTES\B.TXT"
  // lands in Notes/B.TXT, and "d:\C.TXT" directly in the book folder.
  for (const char* name : {"NOTES\\OLD\\A.TXT", "C:NOTES\\B.TXT", "d:\\C.TXT", "\\notes\\old\\D.TXT"}) {
    const auto created = files.createNew(name);
    ASSERT_TRUE(created.ok()) << name;
    EXPECT_EQ(files.close(created.value), DosError::None) << name;
    EXPECT_TRUE(files.attributes(name).ok()) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Notes" / "Old" / "A.TXT"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Notes" / "B.TXT"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "C.TXT"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Notes" / "Old" / "D.TXT"));
  EXPECT_EQ(files.createNew("notes\\b.txt").error, DosError::FileExists) << "the file is found whatever its case";
}

TEST(FolderFileSystem, APathThatLeavesTheFolderOrHasAnEmptyPartIsRefused) {
  // The book folder lies one level down, so a file that escaped it would land in the outer folder,
  // where the test can see it.
  TemporaryFolder outer;
  std::filesystem::create_directory(outer.path() / "book");
  std::filesystem::create_directory(outer.path() / "book" / "Notes");
  FolderFileSystem files((outer.path() / "book").string());
  // "NOTES\..\..\OUT.TXT" goes down one folder and up two. "NOTES/OUT.TXT" is refused although
  // Notes exists, and "MISSING\OUT.TXT" shows that createNew makes no folders on the way.
  for (const char* name : {"..\\OUT.TXT", "NOTES\\..\\..\\OUT.TXT", "NOTES\\\\OUT.TXT", "NOTES\\", "../OUT.TXT",
                           "NOTES/OUT.TXT", "A:B:OUT.TXT", "MISSING\\OUT.TXT", ""}) {
    EXPECT_EQ(files.createNew(name).error, DosError::PathNotFound) << name;
  }
  EXPECT_EQ(outer.entries(), std::vector<std::string>{"book"});
  EXPECT_TRUE(std::filesystem::is_empty(outer.path() / "book" / "Notes"));
}

}  // namespace
}  // namespace txr::testing
