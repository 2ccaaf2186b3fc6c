// What the press takes for granted in a source that a reader of sources accepted: the help page
// comes first, ended once, and every chapter after the first starts at a boundary of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "press/source/book_source.h"

namespace txr::fuzz {

inline void checkParsedSource(const press::ParsedSource& source) {
  using press::BoundaryKind;
  std::size_t helpEnds = 0;
  std::size_t chapterStarts = 0;
  for (const press::DisplayItem& item : source.stream) {
    if (item.kind != press::ItemKind::Boundary) continue;
    if (item.byte == static_cast<std::uint8_t>(BoundaryKind::HelpEnd)) ++helpEnds;
    if (item.byte == static_cast<std::uint8_t>(BoundaryKind::ChapterStart)) {
      if (helpEnds == 0) __builtin_trap();
      ++chapterStarts;
    }
  }
  if (helpEnds != 1 || source.chapters.size() != chapterStarts + 1) __builtin_trap();
}

}  // namespace txr::fuzz
