// DOS file services over a folder: handles, the DOS error codes the reader tests for, and the
// attribute bits it reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace txr {

using FileHandle = std::uint16_t;

enum class DosError : std::uint16_t {
  None = 0,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  NotSameDevice = 17,
  WriteFault = 29,
  ReadFault = 30,
  FileExists = 80,
};

template <typename T>
struct DosResult {
  T value{};
  DosError error = DosError::None;
  bool ok() const { return error == DosError::None; }
};

inline constexpr std::uint16_t attributeReadOnly = 0x01;
inline constexpr std::uint16_t attributeHidden = 0x02;
inline constexpr std::uint16_t attributeSystem = 0x04;
inline constexpr std::uint16_t attributeDirectory = 0x10;
inline constexpr std::uint16_t attributeArchive = 0x20;

// The name that DOS's create-unique call chose, for the rename or remove that follows.
struct UniqueName {
  std::array<char, 24> text{};
  std::uint8_t length = 0;
  std::string_view view() const { return {text.data(), length}; }
};

struct UniqueFile {
  FileHandle handle = 0;
  UniqueName name;
};

enum class OpenAccess : std::uint8_t { Read, Write, ReadWrite };
enum class SeekOrigin : std::uint8_t { Start, Current, End };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual DosResult<FileHandle> open(std::string_view name, OpenAccess access) = 0;
  // Creates the file, truncating one that exists.
  virtual DosResult<FileHandle> create(std::string_view name) = 0;
  // Creates the file only when none exists (FileExists otherwise).
  virtual DosResult<FileHandle> createNew(std::string_view name) = 0;
  // Creates a new file under a name that no DOS file can have, never over an existing file.
  virtual DosResult<UniqueFile> createUnique() = 0;
  virtual DosResult<std::size_t> read(FileHandle handle, std::span<std::uint8_t> into) = 0;
  virtual DosResult<std::size_t> write(FileHandle handle, std::span<const std::uint8_t> bytes) = 0;
  virtual DosResult<std::uint32_t> seek(FileHandle handle, std::int32_t offset, SeekOrigin origin) = 0;
  // Ends the file at the current position, as a DOS write of no bytes does.
  virtual DosError truncate(FileHandle handle) = 0;
  // Commits what was written to the disk.
  virtual DosError flush(FileHandle handle) = 0;
  virtual DosError close(FileHandle handle) = 0;
  virtual DosResult<std::uint16_t> attributes(std::string_view name) = 0;
  // Replaces `to` with `from` in one step; where `to` is a link, the file it leads to.
  // AccessDenied or NotSameDevice: the file cannot be replaced there, only rewritten.
  virtual DosError rename(std::string_view from, std::string_view to) = 0;
  virtual DosError remove(std::string_view name) = 0;
};

}  // namespace txr
