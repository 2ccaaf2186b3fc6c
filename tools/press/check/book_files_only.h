// The book's folder as the check's readers see it: the book files can be read, the user's
// configuration file is not there, and nothing can be written.
#pragma once

#include <string>

#include "platform/folder_file_system.h"

namespace txr::press {

// Passes reading on to the real folder and answers every change with AccessDenied. The name checks
// sit in open and attributes, the two calls that pass a name on. A BookWalk hands its session a
// pointer to this object, so it has to outlive that session.
class BookFilesOnly final : public FileSystem {
 public:
  explicit BookFilesOnly(const std::string& folder) : folder_(folder) {}

  bool valid() const { return folder_.valid(); }

  DosResult<FileHandle> open(std::string_view name, OpenAccess access) override;
  DosResult<FileHandle> create(std::string_view) override { return {0, DosError::AccessDenied}; }
  DosResult<FileHandle> createNew(std::string_view) override { return {0, DosError::AccessDenied}; }
  DosResult<UniqueFile> createUnique() override { return {{}, DosError::AccessDenied}; }
  // Needs no check of its own: a handle comes from open, which has already turned away other
  // access than reading and the configuration file. The same holds for seek and close.
  DosResult<std::size_t> read(FileHandle handle, std::span<std::uint8_t> into) override {
    return folder_.read(handle, into);
  }
  DosResult<std::size_t> write(FileHandle, std::span<const std::uint8_t>) override {
    return {0, DosError::AccessDenied};
  }
  DosResult<std::uint32_t> seek(FileHandle handle, std::int32_t offset, SeekOrigin origin) override {
    return folder_.seek(handle, offset, origin);
  }
  DosError truncate(FileHandle) override { return DosError::AccessDenied; }
  DosError flush(FileHandle) override { return DosError::AccessDenied; }
  DosError close(FileHandle handle) override { return folder_.close(handle); }
  DosResult<std::uint16_t> attributes(std::string_view name) override;
  DosError rename(std::string_view, std::string_view) override { return DosError::AccessDenied; }
  DosError remove(std::string_view) override { return DosError::AccessDenied; }

 private:
  // The handles given out by open belong to this folder object, so they have meaning only together
  // with this instance.
  FolderFileSystem folder_;
};

}  // namespace txr::press
