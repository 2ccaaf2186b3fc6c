// The edition file beside the book files, which the press writes and the reader reads (a
// folder's edition.txt, or the one compiled in): the edition texts and the chapter index.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/edition.h"

namespace txr {

// Its name in the book folder.
inline constexpr std::string_view editionFileName = "edition.txt";

struct EditionTexts {  // UTF-8, each within its width
  std::string title;
  std::string author;
  std::string year;
  std::array<std::string, 3> notice;
};

struct EditionChapter {
  unsigned checkpoint = 0;           // 1..34, ascending from entry to entry
  std::optional<std::string> title;  // UTF-8, at most chapterTitleLength characters
};

struct EditionFile {
  EditionTexts texts;
  std::vector<EditionChapter> chapters;
};

std::string writeEditionFile(const EditionFile& edition);

// Reads an edition file; on a fault, nothing, and `error` says what is wrong, beginning
// "line N: " when one line is at fault.
std::optional<EditionFile> readEditionFile(std::string_view text, std::string& error);

struct EditionParseResult {
  Edition edition{};
  std::string error;  // as readEditionFile gives it, empty on success
};

// Reads an edition file into the form the reader presents.
EditionParseResult parseEdition(std::string_view text);

}  // namespace txr
