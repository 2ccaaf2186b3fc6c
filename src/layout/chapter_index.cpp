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

}  // namespace txr
