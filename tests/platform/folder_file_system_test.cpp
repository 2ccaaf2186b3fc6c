// The folder's file calls where the reader's own tests cannot see them: the names of new
// files made for a replacement.
#include "platform/folder_file_system.h"

#include <gtest/gtest.h>

#include "support/temporary_folder.h"

namespace txr::testing {
namespace {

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
  EXPECT_EQ(folder.entries().size(), 2U);
  EXPECT_EQ(files.createNew(first.value.name.view()).error, DosError::FileExists);
}

}  // namespace
}  // namespace txr::testing
