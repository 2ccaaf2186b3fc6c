// POSIX calls relative to an open folder descriptor.
#include "platform/folder_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace txr {
namespace {

DosError dosErrorOf(int error) {
  switch (error) {
    case ENOENT: return DosError::FileNotFound;
    case ENOTDIR: return DosError::PathNotFound;
    case EEXIST: return DosError::FileExists;
    case EMFILE:
    case ENFILE: return DosError::TooManyOpenFiles;
    case EBADF: return DosError::InvalidHandle;
    default: return DosError::AccessDenied;
  }
}

bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

}  // namespace

FolderFileSystem::FolderFileSystem(const std::string& folder) {
  descriptors_.fill(-1);
  folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderFileSystem::~FolderFileSystem() {
  for (const int fd : descriptors_) {
    if (fd >= 0) ::close(fd);
  }
  if (folderFd_ >= 0) ::close(folderFd_);
}

DosResult<std::string> FolderFileSystem::resolve(std::string_view name) const {
  // A folder that could not be opened has no files, as a path that is not there.
  if (!isPlainName(name) || folderFd_ < 0) return {{}, DosError::PathNotFound};
  std::string exact(name);
  struct stat status{};
  if (::fstatat(folderFd_, exact.c_str(), &status, 0) == 0) return {exact, DosError::None};
  const int dupFd = ::dup(folderFd_);
  if (dupFd < 0) return {exact, DosError::None};
  DIR* dir = ::fdopendir(dupFd);
  if (dir == nullptr) {
    ::close(dupFd);
    return {exact, DosError::None};
  }
  ::rewinddir(dir);
  std::string found = exact;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, exact.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return {found, DosError::None};
}

DosResult<FileHandle> FolderFileSystem::openWithFlags(std::string_view name, int flags) {
  const auto resolved = resolve(name);
  if (!resolved.ok()) return {0, resolved.error};
  std::size_t slot = 0;
  while (slot < maxOpenFiles && descriptors_[slot] >= 0) ++slot;
  if (slot == maxOpenFiles) return {0, DosError::TooManyOpenFiles};
  const int fd = ::openat(folderFd_, resolved.value.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return {0, dosErrorOf(errno)};
  struct stat status{};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return {0, DosError::AccessDenied};
  }
  descriptors_[slot] = fd;
  return {static_cast<FileHandle>(firstHandle + slot), DosError::None};
}

int FolderFileSystem::descriptorOf(FileHandle handle) const {
  if (handle < firstHandle || handle >= firstHandle + maxOpenFiles) return -1;
  return descriptors_[handle - firstHandle];
}

DosResult<FileHandle> FolderFileSystem::open(std::string_view name, OpenAccess access) {
  const int flags = access == OpenAccess::Read ? O_RDONLY : access == OpenAccess::Write ? O_WRONLY : O_RDWR;
  return openWithFlags(name, flags);
}

DosResult<FileHandle> FolderFileSystem::create(std::string_view name) {
  return openWithFlags(name, O_RDWR | O_CREAT | O_TRUNC);
}

DosResult<FileHandle> FolderFileSystem::createNew(std::string_view name) {
  return openWithFlags(name, O_RDWR | O_CREAT | O_EXCL);
}

DosResult<std::size_t> FolderFileSystem::read(FileHandle handle, std::span<std::uint8_t> into) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return {0, DosError::InvalidHandle};
  std::size_t total = 0;
  while (total < into.size()) {
    const ssize_t count = ::read(fd, into.data() + total, into.size() - total);
    if (count < 0) {
      if (errno == EINTR) continue;
      return {total, DosError::ReadFault};
    }
    if (count == 0) break;
    total += static_cast<std::size_t>(count);
  }
  return {total, DosError::None};
}

DosResult<std::size_t> FolderFileSystem::write(FileHandle handle, std::span<const std::uint8_t> bytes) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return {0, DosError::InvalidHandle};
  std::size_t total = 0;
  while (total < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + total, bytes.size() - total);
    if (count < 0) {
      if (errno == EINTR) continue;
      return {total, DosError::WriteFault};
    }
    total += static_cast<std::size_t>(count);
  }
  return {total, DosError::None};
}

DosResult<std::uint32_t> FolderFileSystem::seek(FileHandle handle, std::int32_t offset, SeekOrigin origin) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return {0, DosError::InvalidHandle};
  const int whence = origin == SeekOrigin::Start ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  const off_t position = ::lseek(fd, offset, whence);
  if (position < 0) return {0, DosError::AccessDenied};
  return {static_cast<std::uint32_t>(position), DosError::None};
}

DosError FolderFileSystem::flush(FileHandle handle) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return DosError::InvalidHandle;
  return ::fsync(fd) == 0 ? DosError::None : DosError::WriteFault;
}

DosError FolderFileSystem::close(FileHandle handle) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return DosError::InvalidHandle;
  descriptors_[handle - firstHandle] = -1;
  return ::close(fd) == 0 ? DosError::None : DosError::WriteFault;
}

DosResult<std::uint16_t> FolderFileSystem::attributes(std::string_view name) {
  const auto resolved = resolve(name);
  if (!resolved.ok()) return {0, resolved.error};
  struct stat status{};
  if (::fstatat(folderFd_, resolved.value.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return {0, dosErrorOf(errno)};
  if (S_ISDIR(status.st_mode)) return {attributeDirectory, DosError::None};
  // Anything but a plain file counts as a system file, and a file its owner may not write
  // is read-only whoever runs the reader, root included.
  if (!S_ISREG(status.st_mode)) return {attributeSystem, DosError::None};
  if ((status.st_mode & S_IWUSR) == 0) return {attributeReadOnly | attributeArchive, DosError::None};
  return {attributeArchive, DosError::None};
}

DosError FolderFileSystem::rename(std::string_view from, std::string_view to) {
  const auto source = resolve(from);
  const auto target = resolve(to);
  if (!source.ok()) return source.error;
  if (!target.ok()) return target.error;
  if (::renameat(folderFd_, source.value.c_str(), folderFd_, target.value.c_str()) != 0) return dosErrorOf(errno);
  ::fsync(folderFd_);
  return DosError::None;
}

DosError FolderFileSystem::remove(std::string_view name) {
  const auto resolved = resolve(name);
  if (!resolved.ok()) return resolved.error;
  return ::unlinkat(folderFd_, resolved.value.c_str(), 0) == 0 ? DosError::None : dosErrorOf(errno);
}

}  // namespace txr
