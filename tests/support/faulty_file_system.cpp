// The calls passed through, each counted with the file it is on; the one the fault names
// fails instead.
#include "support/faulty_file_system.h"

#include <algorithm>
#include <array>

namespace txr::testing {

std::string_view fileOperationName(FileOperation operation) {
  static constexpr std::array<std::string_view, fileOperationCount> names{
      "open", "create", "create new", "create unique", "read", "write", "seek",
      "truncate", "flush", "close", "attributes", "rename", "remove"};
  return names[static_cast<std::size_t>(operation)];
}

void FaultyFileSystem::inject(std::optional<FileFault> fault) {
  // Refusals, the room left on the disk and the names of open handles all outlive a new fault;
  // only the log and the struck flag start again.
  fault_ = std::move(fault);
  log_.clear();
  struck_ = false;
}

// Scans the whole log on each call. An empty `file` matches every entry, so it gives the total for
// the operation.
unsigned FaultyFileSystem::count(FileOperation operation, std::string_view file) const {
  return static_cast<unsigned>(std::count_if(log_.begin(), log_.end(), [&](const auto& entry) {
    return entry.first == operation && (file.empty() || entry.second == file);
  }));
}

std::optional<FileFault> FaultyFileSystem::strikes(FileOperation operation, std::string_view file) {
  // Refusals come before the log, so a refused call is neither counted nor able to use up the
  // injected fault.
  if (const auto refused = refused_.find(operation); refused != refused_.end()) {
    return FileFault{operation, 0, {}, FileFault::Kind::Error, refused->second};
  }
  // The call is logged before it is compared with the fault, so the count below includes it and
  // `nth` 1 strikes the very first match.
  log_.emplace_back(operation, std::string(file));
  if (!fault_ || struck_ || fault_->operation != operation) return std::nullopt;
  if (!fault_->file.empty() && fault_->file != file) return std::nullopt;
  // Only calls on the fault's own file advance the count. With `nth` 2 on file A, the opens A, B,
  // A strike at the third call; with an empty file name they strike at B.
  if (count(operation, fault_->file) != fault_->nth) return std::nullopt;
  struck_ = true;
  return fault_;
}

std::optional<FileFault> FaultyFileSystem::strikes(FileOperation operation, FileHandle handle) {
  const auto file = handleFiles_.find(handle);
  // A handle that was never remembered counts under an empty name, so only a fault for any file
  // can strike it.
  return strikes(operation, file == handleFiles_.end() ? std::string_view{} : std::string_view(file->second));
}

DosResult<FileHandle> FaultyFileSystem::open(std::string_view name, OpenAccess access) {
  // The kind of fault matters to read and write alone; here a strike returns the error and the
  // inner system is not called.
  if (const auto fault = strikes(FileOperation::Open, name)) return {0, fault->error};
  const auto opened = inner_.open(name, access);
  // Only a handle that was really given out is remembered, which keeps openFiles() exact and lets
  // later calls on the handle be matched by name.
  if (opened.ok()) remember(opened.value, name);
  return opened;
}

DosResult<FileHandle> FaultyFileSystem::create(std::string_view name) {
  if (const auto fault = strikes(FileOperation::Create, name)) return {0, fault->error};
  const auto created = inner_.create(name);
  if (created.ok()) remember(created.value, name);
  return created;
}

DosResult<FileHandle> FaultyFileSystem::createNew(std::string_view name) {
  if (const auto fault = strikes(FileOperation::CreateNew, name)) return {0, fault->error};
  const auto created = inner_.createNew(name);
  if (created.ok()) remember(created.value, name);
  return created;
}

DosResult<UniqueFile> FaultyFileSystem::createUnique() {
  // The name is not known until the call succeeds, so the operation is logged under an empty one
  // and a fault that names a file does not strike it.
  if (const auto fault = strikes(FileOperation::CreateUnique, std::string_view{})) return {{}, fault->error};
  const auto created = inner_.createUnique();
  if (created.ok()) remember(created.value.handle, created.value.name.view());
  return created;
}

DosResult<std::size_t> FaultyFileSystem::read(FileHandle handle, std::span<std::uint8_t> into) {
  const auto fault = strikes(FileOperation::Read, handle);
  if (fault && fault->kind == FileFault::Kind::Error) return {0, fault->error};
  // A short count still needs the real read first, since half is taken of what arrived and not of
  // what was asked: 7 bytes read for a request of 100 leave 3.
  const auto read = inner_.read(handle, into);
  if (!fault || !read.ok()) return read;
  // Half of what there was to read, and the rest left for the next read.
  const std::size_t kept = read.value / 2;
  // Steps back over the bytes held back, 4 of those 7. It goes straight to the inner system, so
  // the log shows no seek the caller did not make.
  inner_.seek(handle, -static_cast<std::int32_t>(read.value - kept), SeekOrigin::Current);
  return {kept, DosError::None};
}

// Returns how many of `size` bytes may be written and takes the growth from the room left. At
// position 90 of a 100-byte file, 20 bytes grow it by 10; with room for 4, the result is 14 and no
// room remains.
std::size_t FaultyFileSystem::roomFor(FileHandle handle, std::size_t size) {
  if (!room_) return size;
  const auto position = inner_.seek(handle, 0, SeekOrigin::Current);
  const auto end = inner_.seek(handle, 0, SeekOrigin::End);
  // Measuring the end moved the position, so it is put back before the write that follows.
  inner_.seek(handle, static_cast<std::int32_t>(position.value), SeekOrigin::Start);
  const std::size_t growth = position.value + size > end.value ? position.value + size - end.value : 0;
  const std::size_t allowedGrowth = std::min(growth, *room_);
  *room_ -= allowedGrowth;
  return size - (growth - allowedGrowth);
}

DosResult<std::size_t> FaultyFileSystem::write(FileHandle handle, std::span<const std::uint8_t> bytes) {
  if (const auto fault = strikes(FileOperation::Write, handle)) {
    if (fault->kind == FileFault::Kind::Error) return {0, fault->error};
    // Halved before the room is worked out, so only the bytes that are really passed on use up
    // disk space.
    bytes = bytes.first(bytes.size() / 2);
  }
  return inner_.write(handle, bytes.first(roomFor(handle, bytes.size())));
}

DosResult<std::uint32_t> FaultyFileSystem::seek(FileHandle handle, std::int32_t offset, SeekOrigin origin) {
  if (const auto fault = strikes(FileOperation::Seek, handle)) return {0, fault->error};
  return inner_.seek(handle, offset, origin);
}

DosError FaultyFileSystem::truncate(FileHandle handle) {
  if (const auto fault = strikes(FileOperation::Truncate, handle)) return fault->error;
  return inner_.truncate(handle);
}

DosError FaultyFileSystem::flush(FileHandle handle) {
  if (const auto fault = strikes(FileOperation::Flush, handle)) return fault->error;
  return inner_.flush(handle);
}

// A close that fails has still given the handle back, as DOS does.
DosError FaultyFileSystem::close(FileHandle handle) {
  const auto fault = strikes(FileOperation::Close, handle);
  const DosError closed = inner_.close(handle);
  // The name goes only after strikes() has looked it up, and it goes whatever the result, so a
  // failed close does not count as an open file.
  handleFiles_.erase(handle);
  return fault ? fault->error : closed;
}

DosResult<std::uint16_t> FaultyFileSystem::attributes(std::string_view name) {
  if (const auto fault = strikes(FileOperation::Attributes, name)) return {0, fault->error};
  return inner_.attributes(name);
}

DosError FaultyFileSystem::rename(std::string_view from, std::string_view to) {
  if (const auto fault = strikes(FileOperation::Rename, to)) return fault->error;
  return inner_.rename(from, to);
}

DosError FaultyFileSystem::remove(std::string_view name) {
  if (const auto fault = strikes(FileOperation::Remove, name)) return fault->error;
  return inner_.remove(name);
}

}  // namespace txr::testing
