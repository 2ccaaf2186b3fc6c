// A second reader of the same book, which composes any screen of the reader under test
// again from that screen's top line: the two must show the same rows, cell by cell, and the
// same line starts. It also keeps the help page as a fresh reader shows it.
#pragma once

#include <optional>
#include <string>

#include "press/check/book_files_only.h"
#include "session/reader_session.h"
#include "soak/shown_screen.h"
#include "soak/soak_book.h"

namespace txr::soak {

class Recomposer {
 public:
  explicit Recomposer(const SoakBook& book);

  const ScreenCells& helpPage() const { return helpPage_; }

  // Composes the screen of `reader`, which shows `shown`, again from its top line with the
  // same settings and bookmarks; what differs, when anything does.
  std::optional<std::string> differences(const Reader& reader, const ScreenCells& shown, FoundWord found);

 private:
  press::BookFilesOnly files_;
  ReaderSession session_;
  ScreenCells helpPage_{};
};

// The rows of the screen that hold text: all of them, or at the end of the book those down
// to its last line.
unsigned textRowsOf(const Reader& reader);

}  // namespace txr::soak
