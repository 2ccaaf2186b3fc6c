// One reader of a book at one setting of the margins and notes, moved through the text by
// keys, and what reading forward has shown so far: each line's row and line start in book
// order, against which every screen reached another way is compared.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/layout_state.h"
#include "press/check/book_files_only.h"
#include "session/reader_session.h"

namespace txr::press {

struct CheckSetting {
  std::uint8_t leftMargin = 12;
  std::uint8_t rightMargin = 12;
  std::uint8_t notesMode = 1;
};

struct CheckFailure {
  CheckSetting setting;
  unsigned chapter = 0;  // 0: before the first chapter or not in one place
  std::uint32_t token = 0;
  std::string what;
};

using ScreenRow = std::array<ScreenCell, screenColumns>;

class BookWalk {
 public:
  BookWalk(const std::string& folder, const Edition& edition, CheckSetting setting, std::vector<CheckFailure>& failures);

  // Leaves the title screen (and the picture after it) and applies the setting; the screen
  // is then the first of chapter 1. False, with a failure, when the reader does not get there.
  bool begin();

  // Sends keys, then takes the screen as showing the book's lines from `top` on: lines read
  // before must come out the same, characters, attributes and line starts; lines not read
  // yet are added. False, with a failure naming `what` was done, when the screen differs.
  bool press(std::string_view keys, std::size_t top, std::string_view what);
  // The same for keys that must change nothing, and sound no beep.
  bool pressRefused(std::string_view keys, std::string_view what);
  // The same for keys after which the screen's top is some line read before.
  bool pressToReadLine(std::string_view keys, std::string_view what);
  // Sends keys that lay the text out otherwise than reading forward at the setting does; the
  // walk goes on only after keys that bring one of its screens back.
  void pressElsewhere(std::string_view keys) { session_.run(keys); }

  std::size_t top() const { return top_; }
  std::size_t linesRead() const { return starts_.size(); }
  const LineStart& lineStartOf(std::size_t line) const { return starts_[line]; }
  // Whether the line read forward shows where a note opens: its opening label or its marker.
  bool showsNoteOpening(std::size_t line) const;
  // The line start of row `row` of the screen shown.
  const LineStart& shownStart(unsigned row) const;
  bool atEnd() const;
  // Where the line after the last shown one begins: at the end of the book, the end code.
  const LineStart& afterLastShown() const { return shownStart(textRows()); }
  bool ended() const { return session_.ended(); }
  const Reader& reader() const { return session_.reader(); }
  const CheckSetting& setting() const { return setting_; }

  void fail(const LineStart& at, std::string what);

 private:
  bool compare(std::size_t top, std::string_view what);
  void reportForcedLines(std::size_t firstNew, std::uint32_t forcedBefore);
  unsigned textRows() const;

  CheckSetting setting_;
  std::vector<CheckFailure>& failures_;
  BookFilesOnly files_;
  ReaderSession session_;
  std::vector<ScreenRow> rows_;
  std::vector<LineStart> starts_;
  std::size_t top_ = 0;
  std::size_t bookLines_ = 0;  // known once the end of the book has been shown
};

}  // namespace txr::press
