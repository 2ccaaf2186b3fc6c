// The in-memory DOS file calls.
#include "support/memory_file_system.h"

#include <algorithm>

namespace txr::testing {

DosResult<FileHandle> MemoryFileSystem::open(std::string_view name, OpenAccess access) {
  const auto file = files_.find(std::string(name));
  // The name is checked before the access, so a missing file gives FileNotFound even when it is
  // opened for writing.
  if (file == files_.end()) return {0, DosError::FileNotFound};
  if (access != OpenAccess::Read) return {0, DosError::AccessDenied};
  // Each open gets its own number and position, so two handles on one file read independently.
  const FileHandle handle = nextHandle_++;
  open_[handle] = OpenFile{file->first, 0};
  return {handle, DosError::None};
}

DosResult<std::size_t> MemoryFileSystem::read(FileHandle handle, std::span<std::uint8_t> into) {
  const auto openFile = open_.find(handle);
  if (openFile == open_.end()) return {0, DosError::InvalidHandle};
  OpenFile& state = openFile->second;
  const std::vector<std::uint8_t>& bytes = files_[state.name];
  const auto failure = failAt_.find(state.name);
  const std::size_t end = std::min(bytes.size(), state.position + into.size());
  // A read that would pass the failure offset fails whole and leaves the position alone. With the
  // offset at 10 and the position at 8, reading 2 bytes works and reading 3 fails.
  if (failure != failAt_.end() && end > failure->second) return {0, DosError::ReadFault};
  // Near the end of the file the count is short, and at the end it is 0, both without an error.
  const std::size_t count = end > state.position ? end - state.position : 0;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(state.position), count, into.begin());
  state.position += count;
  return {count, DosError::None};
}

DosResult<std::uint32_t> MemoryFileSystem::seek(FileHandle handle, std::int32_t offset, SeekOrigin origin) {
  const auto openFile = open_.find(handle);
  if (openFile == open_.end()) return {0, DosError::InvalidHandle};
  OpenFile& state = openFile->second;
  const auto size = static_cast<std::int64_t>(files_[state.name].size());
  const std::int64_t base = origin == SeekOrigin::Start ? 0 : origin == SeekOrigin::Current
                                                                 ? static_cast<std::int64_t>(state.position)
                                                                 : size;
  // Worked out in signed 64 bits so that a step before the start can be seen and held at 0: from
  // 50, an offset of -60 gives 0.
  state.position = static_cast<std::size_t>(std::max<std::int64_t>(0, base + offset));
  return {static_cast<std::uint32_t>(state.position), DosError::None};
}

DosError MemoryFileSystem::close(FileHandle handle) {
  // Closing a handle twice gives InvalidHandle the second time, as its entry is gone.
  return open_.erase(handle) > 0 ? DosError::None : DosError::InvalidHandle;
}

DosResult<std::uint16_t> MemoryFileSystem::attributes(std::string_view name) {
  if (files_.count(std::string(name)) == 0) return {0, DosError::FileNotFound};
  // Every file present reports read-only, in keeping with open(), which grants read access alone.
  return {attributeReadOnly, DosError::None};
}

}  // namespace txr::testing
