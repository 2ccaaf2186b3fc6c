// The file is outside input. Out-of-range settings are held at their limits; a bookmark
// that is cut short, whose label is longer than 77 characters, whose format state has bits
// the text never sets, or that does not fit the store is dropped; once the book is loaded,
// bookmarks outside its text are dropped too. A save writes a new file beside the old one,
// commits it and renames it over the old, so a failed save loses nothing.
#include "settings/config_file.h"

#include <algorithm>
#include <array>

#include "commands/input.h"
#include "core/reader.h"
#include "platform/little_endian.h"
#include "settings/bookmark_list.h"
#include "settings/palette_roles.h"

namespace txr {
namespace {

constexpr std::uint8_t bookmarkTag = 1;
constexpr std::uint8_t settingsTag = 2;
constexpr std::size_t settingsBytes = 29;
constexpr std::uint16_t archiveBit = 0x20;
constexpr FormatState bitsNeverSet = 0xE10A;
constexpr std::uint8_t maxNotesMode = 2;
constexpr std::uint8_t maxColourValue = 63;

// Reads the file through the platform in blocks.
class RecordReader {
 public:
  RecordReader(FileSystem& files, FileHandle handle) : files_(files), handle_(handle) {}

  // False at the end of the file or on a read error (then `failed`).
  bool next(std::uint8_t& byte) {
    if (position_ == filled_) {
      const auto result = files_.read(handle_, buffer_);
      if (!result.ok()) failed = true;
      filled_ = result.ok() ? result.value : 0;
      position_ = 0;
      if (filled_ == 0) return false;
    }
    byte = buffer_[position_++];
    return true;
  }

  std::size_t read(std::span<std::uint8_t> into) {
    std::size_t count = 0;
    while (count < into.size() && next(into[count])) ++count;
    return count;
  }

  bool failed = false;

 private:
  FileSystem& files_;
  FileHandle handle_;
  std::array<std::uint8_t, 4096> buffer_{};
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
};

std::uint8_t clamped(std::uint8_t value, std::uint8_t limit) { return std::min(value, limit); }

void applySettingsRecord(Reader& reader, const std::array<std::uint8_t, settingsBytes>& bytes) {
  SettingsBlock& settings = reader.settings;
  settings.leftMargin = clamped(bytes[0], maxMargin);
  settings.rightMargin = clamped(bytes[1], maxMargin);
  const std::uint16_t speed = readLe16(&bytes[2]);
  settings.scrollSpeed = std::min<std::uint16_t>(speed, maxScrollSpeed);
  settings.notesMode = clamped(bytes[4], maxNotesMode);
  for (std::size_t i = 0; i < settings.palette.registers.size(); ++i) {
    DacColour& colour = settings.palette.registers[i];
    colour.red = clamped(bytes[5 + 3 * i], maxColourValue);
    colour.green = clamped(bytes[6 + 3 * i], maxColourValue);
    colour.blue = clamped(bytes[7 + 3 * i], maxColourValue);
  }
  reader.input.loadedScrollSpeed = settings.scrollSpeed;
}

// Reads a bookmark body after its tag; false when the file ends inside it.
bool readBookmarkRecord(Reader& reader, RecordReader& records) {
  std::array<std::uint8_t, bookmarkBodyBytes + 255> body{};
  if (records.read(std::span(body).first(bookmarkBodyBytes)) < bookmarkBodyBytes) return false;
  const std::uint8_t labelLength = body[11];
  if (records.read(std::span(body).subspan(bookmarkBodyBytes, labelLength)) < labelLength) return false;
  const FormatState formatState = readLe16(&body[5]);
  if (labelLength > maxLabelLength || (formatState & bitsNeverSet) != 0) return true;
  body[7] = clamped(body[7], maxNotesMode);
  body[8] = clamped(body[8], maxMargin);
  body[9] = clamped(body[9], maxMargin);
  body[10] = clamped(body[10], static_cast<std::uint8_t>(screenColumns - 1));
  appendBookmark(reader.config.bookmarks, std::span(body).first(bookmarkBodyBytes + labelLength));
  return true;
}

void settingsBytesOf(const SettingsBlock& settings, std::array<std::uint8_t, settingsBytes + 1>& record) {
  record[0] = settingsTag;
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

bool writeReplacement(Reader& reader, FileHandle handle) {
  FileSystem& files = reader.platform.files;
  std::array<std::uint8_t, settingsBytes + 1> settings{};
  settingsBytesOf(reader.settings, settings);
  if (!writeAll(files, handle, settings)) return false;
  const BookmarkList& bookmarks = reader.config.bookmarks;
  for (unsigned i = 0; i < bookmarks.count; ++i) {
    const std::array<std::uint8_t, 1> tag{bookmarkTag};
    if (!writeAll(files, handle, tag) || !writeAll(files, handle, bookmarkBytes(bookmarks, i))) return false;
  }
  return files.flush(handle) == DosError::None;
}

bool failWithMessage(Reader& reader) {
  showMessageBeep(reader, 1, 1, configAccessMessage);
  return false;
}

}  // namespace

void readConfigAtStartUp(Reader& reader) {
  const auto attributes = reader.platform.files.attributes(configFileName);
  if (attributes.ok()) {
    reader.config.configAttributes = static_cast<std::uint16_t>(attributes.value & ~archiveBit);
    loadConfig(reader);
    if (inputEnded(reader)) return;
  }
  reader.config.configLoaded = true;
  writePaletteBlock(reader);
}

bool loadConfig(Reader& reader) {
  ConfigState& config = reader.config;
  if (config.configLoaded) return true;
  config.bookmarks.count = 0;
  config.bookmarks.bytesInUse = 0;
  if (config.configAttributes == noConfigFile) {
    config.configLoaded = true;
    return true;
  }
  FileSystem& files = reader.platform.files;
  const auto opened = files.open(configFileName, OpenAccess::Read);
  if (!opened.ok()) return failWithMessage(reader);
  RecordReader records(files, opened.value);
  std::uint8_t tag = 0;
  while (records.next(tag)) {
    if (tag == bookmarkTag) {
      if (!readBookmarkRecord(reader, records)) break;
    } else if (tag == settingsTag) {
      std::array<std::uint8_t, settingsBytes> settings{};
      if (records.read(settings) < settingsBytes) break;
      applySettingsRecord(reader, settings);
    }
  }
  files.close(opened.value);
  if (records.failed) return failWithMessage(reader);
  config.configLoaded = true;
  return true;
}

bool saveConfig(Reader& reader) {
  ConfigState& config = reader.config;
  if (config.configAttributes != 0 && config.configAttributes != noConfigFile) return failWithMessage(reader);
  FileSystem& files = reader.platform.files;
  const auto created = files.create(configReplacementName);
  if (!created.ok()) return failWithMessage(reader);
  const bool written = writeReplacement(reader, created.value);
  const bool closed = files.close(created.value) == DosError::None;
  if (!written || !closed || files.rename(configReplacementName, configFileName) != DosError::None) {
    files.remove(configReplacementName);
    return failWithMessage(reader);
  }
  config.configAttributes = 0;
  config.configLoaded = true;
  return true;
}

CommandOutcome saveCommand(Reader& reader, KeyEvent) {
  saveConfig(reader);
  return CommandOutcome::stay();
}

void dropBookmarksOutsideBook(Reader& reader) {
  BookmarkList& bookmarks = reader.config.bookmarks;
  const CheckpointTable& checkpoints = reader.book.checkpoints;
  const std::uint32_t first = checkpoints.tokens[1];
  const std::uint32_t last = checkpoints.tokens[checkpointCount];
  for (unsigned i = bookmarks.count; i-- > 0;) {
    const std::uint32_t token = bookmarkAt(bookmarks, i).lineStart.tokenNumber;
    if (token < first || token > last) removeBookmark(bookmarks, i);
  }
}

}  // namespace txr
