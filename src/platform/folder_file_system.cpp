// POSIX calls relative to an open folder descriptor. Links are followed; a replacement takes
// the place of the file a link leads to and keeps that file's mode and owner.
#include "platform/folder_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>

namespace txr {
namespace {

// Several errno values share one DOS code, and whatever is not listed becomes AccessDenied, so a
// caller never takes an unknown failure for success. A full disk or quota reports WriteFault, even
// from calls that only create an entry.
DosError dosErrorOf(int error) {
  switch (error) {
    case ENOENT: return DosError::FileNotFound;
    case ENOTDIR: return DosError::PathNotFound;
    case EEXIST: return DosError::FileExists;
    case EMFILE:
    case ENFILE: return DosError::TooManyOpenFiles;
    case EBADF: return DosError::InvalidHandle;
    case EXDEV: return DosError::NotSameDevice;
    case ENOSPC:
    case EDQUOT:
    case EIO: return DosError::WriteFault;
    default: return DosError::AccessDenied;
  }
}

// Owns one file descriptor and closes it on destruction; -1 means it owns none. Copying is barred
// because two owners would close the same number twice.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  // The swap hands this object's old descriptor to `other`, whose destructor closes it. The loops
  // below rely on that: a folder left behind is closed when their local `next` goes out of scope.
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// Where a folder entry leads once every link on the way is followed: the folder that holds
// the last entry (the starting folder when `owned` is empty), and its name there.
struct EntryPlace {
  // Borrowed, never closed through this field: either the starting folder or the number held by
  // `owned`, which must therefore live as long as `folder` is used.
  int folder = -1;
  Descriptor owned;
  std::string name;
};

constexpr int maxLinksFollowed = 40;

// Resolves links by hand, one per round, because renameat would replace the link itself and not
// the file behind it.
DosResult<EntryPlace> followLinks(int folder, std::string name) {
  EntryPlace place{folder, Descriptor{}, std::move(name)};
  // The bound ends a chain of links that leads back to itself; after 40 links the name counts as
  // not found.
  for (int links = 0; links < maxLinksFollowed; ++links) {
    std::array<char, PATH_MAX> text{};
    const ssize_t length = ::readlinkat(place.folder, place.name.c_str(), text.data(), text.size());
    if (length < 0) {
      // EINVAL means the entry exists but is no link, so the chain ends here. ENOENT means nothing
      // has that name yet, which is still a valid place for a file to go.
      if (errno == EINVAL || errno == ENOENT) return {std::move(place), DosError::None};
      return {{}, dosErrorOf(errno)};
    }
    // readlinkat cuts a long text off without an error, so a completely filled buffer is treated
    // as a truncated path.
    if (static_cast<std::size_t>(length) == text.size()) return {{}, DosError::PathNotFound};
    const std::string_view link(text.data(), static_cast<std::size_t>(length));
    const std::size_t slash = link.rfind('/');
    if (slash != std::string_view::npos) {
      // A link "../shared/book.dat" gives the parent "../shared" and the name "book.dat"; for
      // "/book.dat" the slash itself is kept, so the parent is the root folder. A link's text is
      // relative to the folder holding the link, hence openat on place.folder.
      const std::string parent(link.substr(0, slash == 0 ? 1 : slash));
      Descriptor next(::openat(place.folder, parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (next.get() < 0) return {{}, dosErrorOf(errno)};
      // The number is taken before the move empties `next`; afterwards `next` holds the previous
      // folder and closes it at the end of this block.
      place.folder = next.get();
      place.owned = std::move(next);
    }
    place.name = std::string(link.substr(slash == std::string_view::npos ? 0 : slash + 1));
  }
  return {{}, DosError::PathNotFound};
}

// The replacement gets the mode and the owner of the file it replaces; false when this
// process may not give it that owner.
bool takeOverModeAndOwner(int sourceFolder, const char* source, int targetFolder, const char* target) {
  struct stat old{};
  // With no old file, or something other than a regular file there, nothing has to be carried
  // over, and that counts as success.
  if (::fstatat(targetFolder, target, &old, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(old.st_mode)) return true;
  struct stat fresh{};
  if (::fstatat(sourceFolder, source, &fresh, AT_SYMLINK_NOFOLLOW) != 0) return false;
  // The owner is changed only where it differs, so a process without the right to change owners
  // can still replace its own files.
  if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
      ::fchownat(sourceFolder, source, old.st_uid, old.st_gid, AT_SYMLINK_NOFOLLOW) != 0) {
    return false;
  }
  // The mode comes after the owner, since a change of owner can clear the set-user-ID and
  // set-group-ID bits.
  return ::fchmodat(sourceFolder, source, old.st_mode & 07777, 0) == 0;
}

// A name no DOS file can have (it starts with a dot), different at every call.
UniqueName uniqueNameCandidate(unsigned attempt) {
  std::uint32_t random = 0;
  // GRND_NONBLOCK makes the call return at once when the random pool is not ready; the process id
  // and the attempt number then form the value.
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random) {
    random = static_cast<std::uint32_t>(::getpid()) * 2654435761U + attempt;
  }
  UniqueName name;
  // Eight fixed characters and eight hex digits make 16, which with the closing zero fits the 24
  // bytes of UniqueName.
  const int length = std::snprintf(name.text.data(), name.text.size(), ".TXR314-%08X", random);
  name.length = static_cast<std::uint8_t>(length);
  return name;
}

constexpr unsigned uniqueNameAttempts = 16;

// Checks one part of a path, not a whole one. Refusing the slash and ".." stops a part from
// climbing out of its folder, and a zero byte would cut the name short in the C calls.
bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

// The entry of a folder that a name means: the exact name, else one differing only in case.
std::string entryNamed(int folder, std::string name) {
  struct stat status{};
  // The exact name is tried first, so of "Book.txt" and "BOOK.TXT" in one folder the one spelled
  // as asked wins.
  if (::fstatat(folder, name.c_str(), &status, 0) == 0) return name;
  // fdopendir takes over the descriptor it gets and closedir closes it, so it works on a duplicate
  // and the caller's folder stays open. The duplicate shares its read position with the original,
  // which is why the listing is rewound before it is read.
  const int dupFd = ::dup(folder);
  if (dupFd < 0) return name;
  DIR* dir = ::fdopendir(dupFd);
  if (dir == nullptr) {
    ::close(dupFd);
    return name;
  }
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      // Copied out now, because the entry's memory belongs to the directory stream. Without a
      // match the name returns unchanged, so a file about to be created gets the spelling asked
      // for.
      name = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return name;
}

// Where a DOS name leads below the book folder: a drive prefix ("C:") is dropped, and the
// backslash separates the folders on the way, each part found as a folder's entry is.
DosResult<EntryPlace> locate(int root, std::string_view name) {
  // A folder that could not be opened has no files, as a path that is not there.
  if (root < 0) return {{}, DosError::PathNotFound};
  // "C:\TEXTS\A.TXT" loses "C:" here and the leading backslash on the next line, then opens TEXTS
  // and ends with the name "A.TXT". A second leading backslash would leave an empty part, which is
  // refused.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name.remove_prefix(2);
  if (!name.empty() && name.front() == '\\') name.remove_prefix(1);
  EntryPlace place{root, Descriptor{}, {}};
  while (true) {
    const std::size_t separator = name.find('\\');
    const std::string_view part = name.substr(0, separator);
    if (!isPlainName(part)) return {{}, DosError::PathNotFound};
    std::string entry = entryNamed(place.folder, std::string(part));
    if (separator == std::string_view::npos) {
      place.name = std::move(entry);
      // The last part need not exist; whether it must is left to the call that uses the place.
      return {std::move(place), DosError::None};
    }
    Descriptor next(::openat(place.folder, entry.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (next.get() < 0) return {{}, DosError::PathNotFound};
    place.folder = next.get();
    place.owned = std::move(next);
    name.remove_prefix(separator + 1);
  }
}

}  // namespace

FolderFileSystem::FolderFileSystem(const std::string& folder) {
  // Zero is a valid descriptor, so free slots must hold -1 and not the array's default of zeros.
  descriptors_.fill(-1);
  folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderFileSystem::~FolderFileSystem() {
  for (const int fd : descriptors_) {
    if (fd >= 0) ::close(fd);
  }
  if (folderFd_ >= 0) ::close(folderFd_);
}

DosResult<FileHandle> FolderFileSystem::openWithFlags(std::string_view name, int flags) {
  const auto place = locate(folderFd_, name);
  if (!place.ok()) return {0, place.error};
  return openEntry(place.value.folder, place.value.name, flags);
}

// Every open and create ends here: it finds a free slot first, so that a full table neither
// creates nor truncates a file, and gives out a handle only for a regular file.
DosResult<FileHandle> FolderFileSystem::openEntry(int folder, const std::string& entry, int flags) {
  std::size_t slot = 0;
  while (slot < maxOpenFiles && descriptors_[slot] >= 0) ++slot;
  if (slot == maxOpenFiles) return {0, DosError::TooManyOpenFiles};
  // A pipe or a device is never opened where that can be seen beforehand, and the open
  // itself never waits (a pipe without a writer would block it for good).
  struct stat before{};
  if (::fstatat(folder, entry.c_str(), &before, 0) == 0 && !S_ISREG(before.st_mode)) return {0, DosError::AccessDenied};
  const int fd = ::openat(folder, entry.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return {0, dosErrorOf(errno)};
  struct stat status{};
  // The opened file is checked again, since the entry may have changed after the first look.
  // O_NONBLOCK served only the open and is taken off for the reads and writes that follow.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return {0, DosError::AccessDenied};
  }
  descriptors_[slot] = fd;
  return {static_cast<FileHandle>(firstHandle + slot), DosError::None};
}

// Slot 0 is handle 5 and slot 14 is handle 19. A handle outside that range and one already closed
// both give -1, which callers turn into InvalidHandle.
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

DosResult<UniqueFile> FolderFileSystem::createUnique() {
  for (unsigned attempt = 0; attempt < uniqueNameAttempts; ++attempt) {
    const UniqueName name = uniqueNameCandidate(attempt);
    // Goes past locate, as the name is built here and lies directly in the book folder. O_EXCL
    // makes a name already in use fail, so no existing file is touched.
    const auto created = openEntry(folderFd_, std::string(name.view()), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (created.ok()) return {{created.value, name}, DosError::None};
    // Only a name collision is worth another candidate; other errors would come back each time.
    if (created.error != DosError::FileExists) return {{}, created.error};
  }
  return {{}, DosError::FileExists};
}

DosResult<std::size_t> FolderFileSystem::read(FileHandle handle, std::span<std::uint8_t> into) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return {0, DosError::InvalidHandle};
  std::size_t total = 0;
  // One read may return fewer bytes than asked, so it repeats until the span is full or the file
  // ends. A total below the requested size without an error therefore means end of file.
  while (total < into.size()) {
    const ssize_t count = ::read(fd, into.data() + total, into.size() - total);
    if (count < 0) {
      if (errno == EINTR) continue;
      // The bytes moved before the failure are still reported in `total`, here and in write.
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
  // A position before the start of the file is refused and leaves the old position in place.
  if (position < 0) return {0, DosError::AccessDenied};
  return {static_cast<std::uint32_t>(position), DosError::None};
}

DosError FolderFileSystem::truncate(FileHandle handle) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return DosError::InvalidHandle;
  // Seeking by zero from the current place only reads the position, which becomes the file's new
  // length.
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(fd, position) != 0) return dosErrorOf(errno);
  return DosError::None;
}

DosError FolderFileSystem::flush(FileHandle handle) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return DosError::InvalidHandle;
  return ::fsync(fd) == 0 ? DosError::None : DosError::WriteFault;
}

DosError FolderFileSystem::close(FileHandle handle) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return DosError::InvalidHandle;
  // The slot is freed before the result is known: a handle is gone even when close reports a
  // fault, and closing it twice gives InvalidHandle.
  descriptors_[handle - firstHandle] = -1;
  return ::close(fd) == 0 ? DosError::None : DosError::WriteFault;
}

DosResult<std::uint16_t> FolderFileSystem::attributes(std::string_view name) {
  const auto place = locate(folderFd_, name);
  if (!place.ok()) return {0, place.error};
  struct stat status{};
  if (::fstatat(place.value.folder, place.value.name.c_str(), &status, 0) != 0) return {0, dosErrorOf(errno)};
  if (S_ISDIR(status.st_mode)) return {attributeDirectory, DosError::None};
  // Anything but a plain file counts as a system file, and a file its owner may not write
  // is read-only whoever runs the reader, root included.
  if (!S_ISREG(status.st_mode)) return {attributeSystem, DosError::None};
  // Tests the owner's write bit and not access(), which would grant root everything.
  if ((status.st_mode & S_IWUSR) == 0) return {attributeReadOnly | attributeArchive, DosError::None};
  return {attributeArchive, DosError::None};
}

DosError FolderFileSystem::rename(std::string_view from, std::string_view to) {
  const auto source = locate(folderFd_, from);
  const auto target = locate(folderFd_, to);
  if (!source.ok()) return source.error;
  if (!target.ok()) return target.error;
  // Only the target's links are followed; a source that is a link is moved as the link.
  const auto place = followLinks(target.value.folder, target.value.name);
  if (!place.ok()) return place.error;
  const int sourceFolder = source.value.folder;
  const char* sourceName = source.value.name.c_str();
  const int targetFolder = place.value.folder;
  const char* targetName = place.value.name.c_str();
  // Done before the rename, so the file never appears under its final name with the wrong mode or
  // owner. If the rename then fails, the source keeps what it took over.
  if (!takeOverModeAndOwner(sourceFolder, sourceName, targetFolder, targetName)) return DosError::AccessDenied;
  if (::renameat(sourceFolder, sourceName, targetFolder, targetName) != 0) return dosErrorOf(errno);
  ::fsync(targetFolder);
  return DosError::None;
}

DosError FolderFileSystem::remove(std::string_view name) {
  const auto place = locate(folderFd_, name);
  if (!place.ok()) return place.error;
  // Removes the entry itself: for a link the link goes and the file behind it stays. A folder is
  // refused, as no flag asks for its removal.
  return ::unlinkat(place.value.folder, place.value.name.c_str(), 0) == 0 ? DosError::None : dosErrorOf(errno);
}

}  // namespace txr
