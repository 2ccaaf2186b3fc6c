// DOS file services on the files of one folder of this system and the folders below it. A
// name is a DOS path: a drive prefix is ignored, the backslash separates folders, and a part
// that is empty, "." or "..", or holds a slash is refused, so only a link the folder holds
// leads outside it. Only regular files are opened, and opening never waits on a pipe or a
// device.
#pragma once

#include <array>
#include <string>

#include "platform/file_system.h"

namespace txr {

class FolderFileSystem final : public FileSystem {
 public:
  explicit FolderFileSystem(const std::string& folder);
  ~FolderFileSystem() override;
  FolderFileSystem(const FolderFileSystem&) = delete;
  FolderFileSystem& operator=(const FolderFileSystem&) = delete;

  bool valid() const { return folderFd_ >= 0; }

  DosResult<FileHandle> open(std::string_view name, OpenAccess access) override;
  DosResult<FileHandle> create(std::string_view name) override;
  DosResult<FileHandle> createNew(std::string_view name) override;
  DosResult<UniqueFile> createUnique() override;
  DosResult<std::size_t> read(FileHandle handle, std::span<std::uint8_t> into) override;
  DosResult<std::size_t> write(FileHandle handle, std::span<const std::uint8_t> bytes) override;
  DosResult<std::uint32_t> seek(FileHandle handle, std::int32_t offset, SeekOrigin origin) override;
  DosError truncate(FileHandle handle) override;
  DosError flush(FileHandle handle) override;
  DosError close(FileHandle handle) override;
  DosResult<std::uint16_t> attributes(std::string_view name) override;
  DosError rename(std::string_view from, std::string_view to) override;
  DosError remove(std::string_view name) override;

 private:
  static constexpr FileHandle firstHandle = 5;  // 0 to 4 are DOS's standard devices
  static constexpr std::size_t maxOpenFiles = 15;

  DosResult<FileHandle> openWithFlags(std::string_view name, int flags);
  DosResult<FileHandle> openEntry(int folder, const std::string& entry, int flags);
  int descriptorOf(FileHandle handle) const;

  int folderFd_ = -1;
  std::array<int, maxOpenFiles> descriptors_{};
};

}  // namespace txr
