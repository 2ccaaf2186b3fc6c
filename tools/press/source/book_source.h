// The book source: a header of edition texts, an optional help block, and the body with its
// chapter headings, paragraphs, lines, poems, notes and styles. See docs/book-source.md.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "press/source/chapter_list.h"
#include "press/source/display_stream.h"
#include "press/source/source_errors.h"

namespace txr::press {

inline constexpr unsigned titleWidth = 10;
inline constexpr unsigned authorWidth = 16;
inline constexpr unsigned yearWidth = 4;
inline constexpr std::array<unsigned, 3> noticeWidths{68, 77, 28};
inline constexpr unsigned chapterTitleWidth = 29;

struct EditionTexts {  // UTF-8, each within its width
  std::string title;
  std::string author;
  std::string year;
  std::array<std::string, 3> notice;
};

struct ParsedSource {
  EditionTexts edition;
  std::optional<std::string> picture;  // as the header names it
  DisplayStream stream;                // the help page, then the body
  ChapterList chapters;                // the first starts where the help page ends
};

SourceErrors parseBookSource(std::string_view text, ParsedSource& out);

// Characters of a UTF-8 text, or nothing when it is malformed or has a character without a code.
std::optional<unsigned> textWidth(std::string_view text);

}  // namespace txr::press
