// The edition file beside the book files: the texts compiled into the reader (title, author,
// year, closing notice) and the chapter index (checkpoint and title of each entry).
// See docs/edition.md for the format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "press/source/book_source.h"
#include "press/source/checkpoint_plan.h"

namespace txr::press {

struct EditionChapter {
  unsigned checkpoint = 0;
  std::optional<std::string> title;
};

struct EditionFile {
  EditionTexts texts;
  std::vector<EditionChapter> chapters;
  unsigned end = checkpoints;
};

EditionFile editionOf(const EditionTexts& texts, const CheckpointPlan& plan);
std::string writeEditionFile(const EditionFile& edition);
// Reads what writeEditionFile writes; on failure `error` says which line is wrong.
std::optional<EditionFile> readEditionFile(std::string_view text, std::string& error);

}  // namespace txr::press
