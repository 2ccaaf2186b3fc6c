// Records are found by walking the store from its start; every walk stays inside the bytes
// in use.
#include "settings/bookmark_list.h"

#include <algorithm>

#include "platform/little_endian.h"

namespace txr {
namespace {

// Keeps bookmarks as records of varying length, packed end to end in a fixed store: a body whose
// byte 11 gives the length of the label after it. An index becomes an offset by adding up the
// sizes of the records before it. Appending writes behind the last record, and removing closes the
// gap, so the bookmarks after it move down by one index. For an index past the last record the
// lookup gives an empty span, which the reading and removing functions check for.
std::uint16_t recordOffset(const BookmarkList& list, unsigned index) {
  std::uint16_t offset = 0;
  for (unsigned i = 0; i < index && offset + bookmarkBodyBytes <= list.bytesInUse; ++i) {
    offset = static_cast<std::uint16_t>(offset + bookmarkBodyBytes + list.store[offset + 11]);
  }
  return offset;
}

}  // namespace

bool appendBookmark(BookmarkList& list, std::span<const std::uint8_t> body) {
  // The first test guards the read of body[11]. The size must match exactly: a body with a label
  // of 5 has to be bookmarkBodyBytes + 5 long.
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
  // The span views the store itself, so a later removal changes what it shows.
  return std::span<const std::uint8_t>(list.store).subspan(offset, std::min<std::size_t>(size, list.bytesInUse - offset));
}

BookmarkRecord bookmarkAt(const BookmarkList& list, unsigned index) {
  const std::span<const std::uint8_t> bytes = bookmarkBytes(list, index);
  BookmarkRecord record;
  // A missing index gives a default record.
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

void removeBookmark(BookmarkList& list, unsigned index) {
  const std::span<const std::uint8_t> bytes = bookmarkBytes(list, index);
  if (bytes.empty()) return;
  const auto offset = static_cast<std::size_t>(bytes.data() - list.store.data());
  const std::size_t size = bytes.size();
  // The target lies before the source, so a forward copy is right although the two may overlap.
  std::copy(list.store.begin() + offset + size, list.store.begin() + list.bytesInUse, list.store.begin() + offset);
  list.bytesInUse = static_cast<std::uint16_t>(list.bytesInUse - size);
  --list.count;
}

}  // namespace txr
