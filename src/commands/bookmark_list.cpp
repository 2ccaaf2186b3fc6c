// Records are found by walking the store from its start; every walk stays inside the bytes
// in use.
#include "commands/bookmark_list.h"

#include <algorithm>
#include <array>

#include "platform/little_endian.h"

namespace txr {
namespace {

// Keeps bookmarks of varying length back to back in one byte store and finds them by stepping over
// 12 bytes plus the label length held at byte 11 of each. Reading, relabelling and removing all
// locate their record through this walk, which for an index past the end stops where no whole body
// is left. Relabelling and removing shift the later records so that no gap remains, and
// `bytesInUse` follows each change. Spans handed out point into the store, so they no longer fit
// their record once it or an earlier one changes size or goes.
std::uint16_t recordOffset(const BookmarkList& list, unsigned index) {
  std::uint16_t offset = 0;
  for (unsigned i = 0; i < index && offset + bookmarkBodyBytes <= list.bytesInUse; ++i) {
    offset = static_cast<std::uint16_t>(offset + bookmarkBodyBytes + list.store[offset + 11]);
  }
  return offset;
}

}  // namespace

bool appendBookmark(BookmarkList& list, std::span<const std::uint8_t> body) {
  // The first test makes `body[11]` readable; the second demands an exact size, so a 5-character
  // label needs 17 bytes.
  if (body.size() < bookmarkBodyBytes || body.size() != bookmarkBodyBytes + std::size_t{body[11]}) return false;
  if (list.bytesInUse + body.size() > bookmarkStoreBytes) return false;
  std::copy(body.begin(), body.end(), list.store.begin() + list.bytesInUse);
  list.bytesInUse = static_cast<std::uint16_t>(list.bytesInUse + body.size());
  ++list.count;
  return true;
}

std::span<const std::uint8_t> bookmarkBytes(const BookmarkList& list, unsigned index) {
  const std::uint16_t offset = recordOffset(list, index);
  if (offset + bookmarkBodyBytes > list.bytesInUse) return {};
  const std::size_t size = bookmarkBodyBytes + list.store[offset + 11];
  // A stored label length that would run past the bytes in use is cut off there.
  return std::span<const std::uint8_t>(list.store).subspan(offset, std::min<std::size_t>(size, list.bytesInUse - offset));
}

BookmarkRecord bookmarkAt(const BookmarkList& list, unsigned index) {
  const std::span<const std::uint8_t> bytes = bookmarkBytes(list, index);
  BookmarkRecord record;
  // A missing bookmark gives a record of zeros with an empty label.
  if (bytes.size() < bookmarkBodyBytes) return record;
  record.lineStart.tokenNumber = readLe32(&bytes[0]);
  record.lineStart.charsRemaining = bytes[4];
  record.lineStart.formatState = readLe16(&bytes[5]);
  record.notesMode = bytes[7];
  record.leftMargin = bytes[8];
  record.rightMargin = bytes[9];
  record.column = bytes[10];
  record.label = bytes.subspan(bookmarkBodyBytes);
  return record;
}

bool addBookmark(BookmarkList& list, const SelectionRecord& word, std::span<const std::uint8_t> label) {
  if (label.size() > maxLabelLength) return false;
  std::array<std::uint8_t, bookmarkBodyBytes + maxLabelLength> body{};
  writeLe32(&body[0], word.lineStart.tokenNumber);
  body[4] = word.lineStart.charsRemaining;
  writeLe16(&body[5], word.lineStart.formatState);
  body[7] = word.notesMode;
  body[8] = word.leftMargin;
  body[9] = word.rightMargin;
  body[10] = word.column;
  body[11] = static_cast<std::uint8_t>(label.size());
  std::copy(label.begin(), label.end(), body.begin() + bookmarkBodyBytes);
  return appendBookmark(list, std::span(body).first(bookmarkBodyBytes + label.size()));
}

// The label must not point into the store, because the later records are moved before it is copied
// in.
bool replaceLabel(BookmarkList& list, unsigned index, std::span<const std::uint8_t> label) {
  const std::span<const std::uint8_t> bytes = bookmarkBytes(list, index);
  if (bytes.size() < bookmarkBodyBytes || label.size() > maxLabelLength) return false;
  const auto offset = static_cast<std::size_t>(bytes.data() - list.store.data());
  const std::size_t oldEnd = offset + bytes.size();
  const std::size_t newEnd = offset + bookmarkBodyBytes + label.size();
  // With 100 bytes in use and a 20-byte record at 20, a label growing from 8 to 11 characters
  // moves bytes 40 to 99 to 43 to 102, and 103 are in use.
  const std::size_t inUse = list.bytesInUse - bytes.size() + bookmarkBodyBytes + label.size();
  if (inUse > bookmarkStoreBytes) return false;
  const auto store = list.store.begin();
  // Source and target overlap, so a growing label copies the tail from its end and a shrinking one
  // from its start; the other direction would overwrite bytes not yet moved.
  if (newEnd > oldEnd) {
    std::copy_backward(store + oldEnd, store + list.bytesInUse, store + inUse);
  } else {
    std::copy(store + oldEnd, store + list.bytesInUse, store + newEnd);
  }
  std::copy(label.begin(), label.end(), store + offset + bookmarkBodyBytes);
  list.store[offset + 11] = static_cast<std::uint8_t>(label.size());
  list.bytesInUse = static_cast<std::uint16_t>(inUse);
  return true;
}

void removeBookmark(BookmarkList& list, unsigned index) {
  const std::span<const std::uint8_t> bytes = bookmarkBytes(list, index);
  if (bytes.empty()) return;
  const auto offset = static_cast<std::size_t>(bytes.data() - list.store.data());
  const std::size_t size = bytes.size();
  // `bytesInUse` still marks the old end here, so it is lowered only after the move.
  std::copy(list.store.begin() + offset + size, list.store.begin() + list.bytesInUse, list.store.begin() + offset);
  list.bytesInUse = static_cast<std::uint16_t>(list.bytesInUse - size);
  --list.count;
}

}  // namespace txr
