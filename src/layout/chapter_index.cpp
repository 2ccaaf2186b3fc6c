// The boundary list is edition data: checkpoint indexes of the chapters' first lines.
#include "layout/chapter_index.h"

#include <algorithm>

#include "core/reader.h"

namespace txr {

unsigned chapterAt(const Reader& reader, const LineStart& lineStart) {
  const int checkpoint = findCheckpoint(reader.book.checkpoints, lineStart.tokenNumber, lineStart.charsRemaining);
  const Edition& edition = reader.edition;
  unsigned ordinal = 0;
  while (ordinal < edition.chapterCount && edition.boundaries[ordinal] <= checkpoint) ++ordinal;
  return std::max(ordinal, 1U);
}

std::uint8_t chapterBoundary(const Reader& reader, unsigned ordinal) {
  const Edition& edition = reader.edition;
  return edition.boundaries[std::clamp<unsigned>(ordinal, 1, edition.chapterCount + 1U) - 1];
}

std::optional<std::string_view> chapterTitle(const Reader& reader, unsigned ordinal) {
  const Edition& edition = reader.edition;
  if (ordinal < 1 || ordinal > edition.chapterCount || !edition.titled[ordinal - 1]) return std::nullopt;
  const auto& title = edition.titles[ordinal - 1];
  return std::string_view(reinterpret_cast<const char*>(title.data()),
                          std::min<std::size_t>(edition.titleLengths[ordinal - 1], title.size()));
}

// Untitled chapters are numbered after three opening ones; an untitled one among the first
// two keeps its own ordinal rather than a negative number.
unsigned untitledChapterNumber(unsigned ordinal) { return ordinal >= 3 ? ordinal - 3 : ordinal; }

}  // namespace txr
