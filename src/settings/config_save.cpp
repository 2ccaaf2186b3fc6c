// Saving the configuration. The whole file is written under a unique name beside the old one,
// committed and renamed over it, so that a failed save leaves the old file whole. Where the
// folder takes no new file, or the file a link leads to cannot be replaced, the file is
// rewritten in place and, when that fails, put back as it was.
#include <algorithm>
#include <array>

#include "core/reader.h"
#include "platform/little_endian.h"
#include "commands/bookmark_list.h"
#include "settings/config_file.h"

namespace txr {
namespace {

constexpr std::size_t settingsRecordBytes = configSettingsBytes + 1;
// The longest file the reader writes: the settings, and a store full of the shortest bookmarks.
constexpr std::size_t maxConfigBytes =
    settingsRecordBytes + bookmarkStoreBytes + bookmarkStoreBytes / bookmarkBodyBytes;

void settingsRecordOf(const SettingsBlock& settings, std::array<std::uint8_t, settingsRecordBytes>& record) {
  record[0] = configSettingsTag;
  record[1] = settings.leftMargin;
  record[2] = settings.rightMargin;
  writeLe16(&record[3], settings.scrollSpeed);
  record[5] = settings.notesMode;
  for (std::size_t i = 0; i < settings.palette.registers.size(); ++i) {
    const DacColour& colour = settings.palette.registers[i];
    record[6 + 3 * i] = colour.red;
    record[7 + 3 * i] = colour.green;
    record[8 + 3 * i] = colour.blue;
  }
}

bool writeAll(FileSystem& files, FileHandle handle, std::span<const std::uint8_t> bytes) {
  const auto written = files.write(handle, bytes);
  return written.ok() && written.value == bytes.size();
}

// The settings in one write, then each bookmark's tag and its body.
bool writeRecords(Reader& reader, FileHandle handle) {
  FileSystem& files = reader.platform.files;
  std::array<std::uint8_t, settingsRecordBytes> settings{};
  settingsRecordOf(reader.settings, settings);
  if (!writeAll(files, handle, settings)) return false;
  const BookmarkList& bookmarks = reader.config.bookmarks;
  for (unsigned i = 0; i < bookmarks.count; ++i) {
    const std::array<std::uint8_t, 1> tag{configBookmarkTag};
    if (!writeAll(files, handle, tag) || !writeAll(files, handle, bookmarkBytes(bookmarks, i))) return false;
  }
  return true;
}

std::size_t recordBytes(const Reader& reader) {
  return settingsRecordBytes + reader.config.bookmarks.count + reader.config.bookmarks.bytesInUse;
}

enum class Replacement : std::uint8_t { Done, Failed, NotAllowedHere };

Replacement replaceWholeFile(Reader& reader) {
  FileSystem& files = reader.platform.files;
  const auto created = files.createUnique();
  if (!created.ok()) return created.error == DosError::AccessDenied ? Replacement::NotAllowedHere : Replacement::Failed;
  const UniqueFile& replacement = created.value;
  const bool written = writeRecords(reader, replacement.handle) && files.flush(replacement.handle) == DosError::None;
  const bool closed = files.close(replacement.handle) == DosError::None;
  const DosError renamed = written && closed ? files.rename(replacement.name.view(), configFileName) : DosError::WriteFault;
  if (renamed == DosError::None) return Replacement::Done;
  files.remove(replacement.name.view());
  const bool rewritable = renamed == DosError::AccessDenied || renamed == DosError::NotSameDevice;
  return rewritable ? Replacement::NotAllowedHere : Replacement::Failed;
}

bool seekTo(FileSystem& files, FileHandle handle, std::uint32_t offset) {
  return files.seek(handle, static_cast<std::int32_t>(offset), SeekOrigin::Start).ok();
}

// Writes the new records over the file's first bytes and ends it after them; on a failure
// the bytes they covered and the old length come back.
bool rewriteInPlace(Reader& reader, FileHandle handle) {
  FileSystem& files = reader.platform.files;
  const auto oldEnd = files.seek(handle, 0, SeekOrigin::End);
  if (!oldEnd.ok() || !seekTo(files, handle, 0)) return false;
  std::array<std::uint8_t, maxConfigBytes> old{};
  const auto covered = std::span(old).first(std::min<std::size_t>(oldEnd.value, recordBytes(reader)));
  const auto read = files.read(handle, covered);
  if (!read.ok() || read.value != covered.size() || !seekTo(files, handle, 0)) return false;
  if (writeRecords(reader, handle) && files.truncate(handle) == DosError::None &&
      files.flush(handle) == DosError::None) {
    return true;
  }
  if (seekTo(files, handle, 0) && writeAll(files, handle, covered) && seekTo(files, handle, oldEnd.value)) {
    files.truncate(handle);
  }
  files.flush(handle);
  return false;
}

bool rewriteFileInPlace(Reader& reader) {
  FileSystem& files = reader.platform.files;
  const auto opened = files.open(configFileName, OpenAccess::ReadWrite);
  if (!opened.ok()) return false;
  const bool rewritten = rewriteInPlace(reader, opened.value);
  // A flushed file is on the disk, whatever its close says.
  files.close(opened.value);
  return rewritten;
}

}  // namespace

bool saveConfig(Reader& reader) {
  ConfigState& config = reader.config;
  if (config.configAttributes != 0 && config.configAttributes != noConfigFile) return failConfigAccess(reader);
  // The file may have been made read-only, or put in place, since start-up.
  const auto attributes = reader.platform.files.attributes(configFileName);
  const bool exists = attributes.ok();
  if (exists ? (attributes.value & ~configArchiveBit) != 0 : attributes.error != DosError::FileNotFound) {
    return failConfigAccess(reader);
  }
  const Replacement replaced = replaceWholeFile(reader);
  const bool saved =
      replaced == Replacement::Done || (replaced == Replacement::NotAllowedHere && exists && rewriteFileInPlace(reader));
  if (!saved) return failConfigAccess(reader);
  config.configAttributes = 0;
  config.configLoaded = true;
  return true;
}

}  // namespace txr
