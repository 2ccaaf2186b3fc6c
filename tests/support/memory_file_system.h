// Book files held in memory behind the DOS file calls, for the loader's tests, fuzz target and
// benchmarks; a file can be made to fail its reads after a number of bytes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace txr::testing {

class MemoryFileSystem final : public FileSystem {
 public:
  void add(const std::string& name, std::vector<std::uint8_t> bytes) { files_[name] = std::move(bytes); }
  void removeFile(const std::string& name) { files_.erase(name); }
  // Reads of this file fail with a DOS error once they reach `offset`.
  void failReadsAt(const std::string& name, std::size_t offset) { failAt_[name] = offset; }
  std::size_t openHandles() const { return open_.size(); }

  DosResult<FileHandle> open(std::string_view name, OpenAccess access) override;
  DosResult<FileHandle> create(std::string_view) override { return {0, DosError::AccessDenied}; }
  DosResult<FileHandle> createNew(std::string_view) override { return {0, DosError::AccessDenied}; }
  DosResult<UniqueFile> createUnique() override { return {{}, DosError::AccessDenied}; }
  DosResult<std::size_t> read(FileHandle handle, std::span<std::uint8_t> into) override;
  DosResult<std::size_t> write(FileHandle, std::span<const std::uint8_t>) override {
    return {0, DosError::AccessDenied};
  }
  DosResult<std::uint32_t> seek(FileHandle handle, std::int32_t offset, SeekOrigin origin) override;
  DosError truncate(FileHandle) override { return DosError::AccessDenied; }
  DosError flush(FileHandle) override { return DosError::None; }
  DosError close(FileHandle handle) override;
  DosResult<std::uint16_t> attributes(std::string_view name) override;
  DosError rename(std::string_view, std::string_view) override { return DosError::AccessDenied; }
  DosError remove(std::string_view) override { return DosError::AccessDenied; }

 private:
  struct OpenFile {
    std::string name;
    std::size_t position = 0;
  };
  std::map<std::string, std::vector<std::uint8_t>> files_;
  std::map<std::string, std::size_t> failAt_;
  std::map<FileHandle, OpenFile> open_;
  FileHandle nextHandle_ = 5;
};

}  // namespace txr::testing
