// The file is outside input. Out-of-range settings are held at their limits; a bookmark
// that is cut short, whose label is longer than 77 characters, whose format state has bits
// the text never sets, or that does not fit the store is dropped; once the book is loaded,
// bookmarks outside its text are dropped too.
#include "settings/config_file.h"

#include <algorithm>
#include <array>

#include "commands/input.h"
#include "core/reader.h"
#include "platform/little_endian.h"
#include "commands/bookmark_list.h"
#include "settings/palette_roles.h"

namespace txr {
namespace {

// Loads the configuration file as a run of tagged records: a settings record goes into the
// reader's settings, a bookmark record into its bookmark list. At start-up the file's attributes
// are looked up first, then the file is loaded, and the palette is written to the display last.
// configLoaded guards against loading twice; loadConfig sets it only when it succeeds, while
// start-up sets it even after a failed load. Bookmarks can be checked against the text only once
// the book's checkpoint table is filled.
constexpr FormatState bitsNeverSet = 0xE10A;
constexpr std::uint8_t maxNotesMode = 2;
constexpr std::uint8_t maxColourValue = 63;

// Reads the file through the platform in blocks.
class RecordReader {
 public:
  RecordReader(FileSystem& files, FileHandle handle) : files_(files), handle_(handle) {}

  // False at the end of the file or on a read error (then `failed`).
  bool next(std::uint8_t& byte) {
    // Both start at 0, so the first call fills the buffer as well.
    if (position_ == filled_) {
      const auto result = files_.read(handle_, buffer_);
      if (!result.ok()) failed = true;
      // An error counts as no bytes, so callers see it as the end of the file; only `failed` tells
      // the two apart.
      filled_ = result.ok() ? result.value : 0;
      position_ = 0;
      if (filled_ == 0) return false;
    }
    byte = buffer_[position_++];
    return true;
  }

  // Returns fewer bytes than asked for when the file ends early, which callers take as a record
  // cut short.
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

void applySettingsRecord(Reader& reader, const std::array<std::uint8_t, configSettingsBytes>& bytes) {
  SettingsBlock& settings = reader.settings;
  settings.leftMargin = clamped(bytes[0], maxMargin);
  settings.rightMargin = clamped(bytes[1], maxMargin);
  const std::uint16_t speed = readLe16(&bytes[2]);
  settings.scrollSpeed = std::min<std::uint16_t>(speed, maxScrollSpeed);
  settings.notesMode = clamped(bytes[4], maxNotesMode);
  for (std::size_t i = 0; i < settings.palette.registers.size(); ++i) {
    DacColour& colour = settings.palette.registers[i];
    // Each register takes three bytes from byte 5 on: register 2 is at bytes 11, 12 and 13.
    colour.red = clamped(bytes[5 + 3 * i], maxColourValue);
    colour.green = clamped(bytes[6 + 3 * i], maxColourValue);
    colour.blue = clamped(bytes[7 + 3 * i], maxColourValue);
  }
  // Takes the speed after it was limited, not the raw value from the file.
  reader.input.loadedScrollSpeed = settings.scrollSpeed;
}

// Reads a bookmark body after its tag; false when the file ends inside it.
bool readBookmarkRecord(Reader& reader, RecordReader& records) {
  // 255 is the longest label its length byte can give, so a label over the limit can still be read
  // before it is dropped.
  std::array<std::uint8_t, bookmarkBodyBytes + 255> body{};
  if (records.read(std::span(body).first(bookmarkBodyBytes)) < bookmarkBodyBytes) return false;
  const std::uint8_t labelLength = body[11];
  if (records.read(std::span(body).subspan(bookmarkBodyBytes, labelLength)) < labelLength) return false;
  const FormatState formatState = readLe16(&body[5]);
  // Returning true lets loading go on: the record has been read to its end, so the next byte is a
  // tag. A label of 100 costs only its own bookmark.
  if (labelLength > maxLabelLength || (formatState & bitsNeverSet) != 0) return true;
  body[7] = clamped(body[7], maxNotesMode);
  body[8] = clamped(body[8], maxMargin);
  body[9] = clamped(body[9], maxMargin);
  body[10] = clamped(body[10], static_cast<std::uint8_t>(screenColumns - 1));
  appendBookmark(reader.config.bookmarks, std::span(body).first(bookmarkBodyBytes + labelLength));
  return true;
}

}  // namespace

// The result is false in every case, so callers can report the failure and return in one
// statement.
bool failConfigAccess(Reader& reader) {
  showMessageBeep(reader, 1, 1, configAccessMessage);
  return false;
}

void readConfigAtStartUp(Reader& reader) {
  const auto attributes = reader.platform.files.attributes(configFileName);
  if (attributes.ok()) {
    reader.config.configAttributes = static_cast<std::uint16_t>(attributes.value & ~configArchiveBit);
    loadConfig(reader);
    // If the input has ended by now, the run is stopping, and neither the flag nor the palette is
    // touched.
    if (inputEnded(reader)) return;
  }
  reader.config.configLoaded = true;
  writePaletteBlock(reader);
}

bool loadConfig(Reader& reader) {
  ConfigState& config = reader.config;
  if (config.configLoaded) return true;
  // Emptied first, so that loading again after a failed read does not add the same bookmarks
  // twice.
  config.bookmarks.count = 0;
  config.bookmarks.bytesInUse = 0;
  // Having no file is not an error: the list stays empty and counts as loaded.
  if (config.configAttributes == noConfigFile) {
    config.configLoaded = true;
    return true;
  }
  FileSystem& files = reader.platform.files;
  const auto opened = files.open(configFileName, OpenAccess::Read);
  if (!opened.ok()) return failConfigAccess(reader);
  RecordReader records(files, opened.value);
  std::uint8_t tag = 0;
  // A byte that is neither tag is passed over, and the byte after it is tried as a tag.
  while (records.next(tag)) {
    if (tag == configBookmarkTag) {
      // Records read before the one cut short are kept.
      if (!readBookmarkRecord(reader, records)) break;
    } else if (tag == configSettingsTag) {
      std::array<std::uint8_t, configSettingsBytes> settings{};
      if (records.read(settings) < configSettingsBytes) break;
      applySettingsRecord(reader, settings);
    }
  }
  // Closed before the error test, so the handle is released either way.
  files.close(opened.value);
  if (records.failed) return failConfigAccess(reader);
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
  // The table is read from index 1, and tokens equal to the first or last entry are still inside.
  const std::uint32_t first = checkpoints.tokens[1];
  const std::uint32_t last = checkpoints.tokens[checkpointCount];
  // Runs from the last bookmark down, because a removal shifts only those after it, which have
  // been checked already. With three bookmarks i is 2, 1 and 0.
  for (unsigned i = bookmarks.count; i-- > 0;) {
    const std::uint32_t token = bookmarkAt(bookmarks, i).lineStart.tokenNumber;
    if (token < first || token > last) removeBookmark(bookmarks, i);
  }
}

}  // namespace txr
