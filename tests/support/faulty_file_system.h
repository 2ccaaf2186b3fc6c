// A file system that passes every call through to another and makes one chosen call go
// wrong: the Nth operation of a kind fails with a DOS error or moves fewer bytes than asked,
// or the disk fills up. Whatever reads or writes files through the platform (the
// configuration, the loader, later the copy output) is tried against it, one operation at
// a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace txr::testing {

enum class FileOperation : std::uint8_t {
  Open,
  Create,
  CreateNew,
  CreateUnique,
  Read,
  Write,
  Seek,
  Truncate,
  Flush,
  Close,
  Attributes,
  Rename,
  Remove,
};
inline constexpr std::size_t fileOperationCount = 13;
inline constexpr FileOperation allFileOperations[fileOperationCount]{
    FileOperation::Open,     FileOperation::Create, FileOperation::CreateNew, FileOperation::CreateUnique,
    FileOperation::Read,     FileOperation::Write,  FileOperation::Seek,      FileOperation::Truncate,
    FileOperation::Flush,    FileOperation::Close,  FileOperation::Attributes, FileOperation::Rename,
    FileOperation::Remove};

std::string_view fileOperationName(FileOperation operation);

struct FileFault {
  enum class Kind : std::uint8_t {
    Error,       // the call does nothing and returns `error`
    ShortCount,  // a read or write moves half of what it would have and reports no error
  };
  FileOperation operation = FileOperation::Open;
  unsigned nth = 1;  // counting from 1 the operations on `file` since the fault was injected
  std::string file;  // empty: any file; a rename counts as an operation on the file it replaces
  Kind kind = Kind::Error;
  DosError error = DosError::AccessDenied;
};

class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // Starts counting every operation afresh; the fault, when there is one, strikes once.
  void inject(std::optional<FileFault> fault);
  // Every operation of this kind fails with `error` from now on, uncounted (a folder that
  // takes no new file, say).
  void refuse(FileOperation operation, DosError error) { refused_[operation] = error; }
  // From now on files may grow by this many bytes in all (without limit: nothing): a write
  // beyond that is cut short without an error, as DOS reports a full disk. Writing over
  // bytes a file has always fits.
  void fillDiskAfter(std::optional<std::size_t> bytes) { room_ = bytes; }
  // The operations of this kind that were not refused since the fault was injected, on
  // `file` or on any file.
  unsigned count(FileOperation operation, std::string_view file = {}) const;
  bool struck() const { return struck_; }
  // The files opened or created through it and not closed yet.
  std::size_t openFiles() const { return handleFiles_.size(); }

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
  // Counts the operation; the error or short count it is to have, when it has one.
  std::optional<FileFault> strikes(FileOperation operation, std::string_view file);
  std::optional<FileFault> strikes(FileOperation operation, FileHandle handle);
  std::size_t roomFor(FileHandle handle, std::size_t size);
  void remember(FileHandle handle, std::string_view file) { handleFiles_[handle] = std::string(file); }

  FileSystem& inner_;
  std::optional<FileFault> fault_;
  std::map<FileOperation, DosError> refused_;
  std::vector<std::pair<FileOperation, std::string>> log_;
  std::map<FileHandle, std::string> handleFiles_;
  bool struck_ = false;
  std::optional<std::size_t> room_;
};

}  // namespace txr::testing
