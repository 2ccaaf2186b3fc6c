// Reads a plain etext of the usual public-domain kind into a book: title, author and year from
// its header fields and opening lines, the text between the licence header and footer, chapter headings, paragraphs at blank lines, _italics_, "--" dashes, straight
// double quotes made into opening and closing ones, indented verse as poems, and the default
// help page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "press/source/book_source.h"
#include "press/source/imported_edition.h"

namespace txr::press {

struct PlainOverrides {
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::optional<std::string> year;
};

// True for a line such as "CHAPTER I", "Chapter 12. The Storm", "CHAPTER THE FIRST", "BOOK ONE".
bool isChapterHeading(std::string_view line);

// Warns of a title or author it cannot find, and of one it shortens.
SourceErrors importPlainText(std::string_view text, const PlainOverrides& overrides, ParsedSource& out,
                             std::vector<std::string>& warnings);

}  // namespace txr::press
