// The book source: a header of edition texts, an optional help block, and the body with its
// chapter headings, paragraphs, lines, poems, notes and styles. See docs/book-source.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "press/source/chapter_list.h"
#include "press/source/display_stream.h"
#include "press/source/source_errors.h"
#include "startup/edition_file.h"

namespace txr::press {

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
