// The second reader is brought to a screen the way the reader brings back any remembered
// place: its Tab slot is given the top line, notes mode and margins, and Tab composes the
// screen again from there.
#include "soak/recomposer.h"

#include "core/reader.h"

namespace txr::soak {
namespace {

constexpr std::string_view composedName = "the screen composed again from its top";

}  // namespace

unsigned textRowsOf(const Reader& reader) {
  if (!reader.layout.positioning.endOfBook) return screenRows;
  // Below the book's last line the records are those of older screens, which lie before it.
  const auto& starts = reader.layout.screen.lineStarts;
  unsigned fresh = 1;
  while (fresh <= screenRows && isAfter(starts[fresh], starts[fresh - 1])) ++fresh;
  return fresh - 1;
}

Recomposer::Recomposer(const SoakBook& book)
    : files_(book.folder()), session_(book.folder(), book.edition(), SessionOptions{{}, {}, &files_}) {
  session_.run(book.hasPicture() ? "Enter Enter" : "Enter");
  session_.run("F1");
  helpPage_ = shownCells(session_.machine().video());
  session_.run("Esc");
}

std::optional<std::string> Recomposer::differences(const Reader& reader, const ScreenCells& shown, FoundWord found) {
  Reader& again = session_.reader();
  again.settings = reader.settings;
  again.config.bookmarks = reader.config.bookmarks;
  again.commands.plainCharacters = reader.commands.plainCharacters;
  PositionMemory& memory = again.commands.positions;
  memory.slots[memory.previous] = PositionRecord{reader.layout.screen.lineStarts[0], reader.settings.notesMode,
                                                 reader.settings.leftMargin, reader.settings.rightMargin};
  session_.run("Tab");
  if (session_.ended()) return "the second reader ended";
  if (auto difference = cellDifference(shownCells(session_.machine().video()), shown, found, composedName, "the screen")) {
    return difference;
  }
  const bool atEnd = reader.layout.positioning.endOfBook;
  if (again.layout.positioning.endOfBook != atEnd) {
    return std::string("the screen ") + (atEnd ? "is" : "is not") + " marked as the end of the book, " +
           std::string(composedName) + (atEnd ? " is not" : " is");
  }
  const unsigned rows = textRowsOf(reader);
  if (textRowsOf(again) != rows) {
    return "the screen holds " + std::to_string(rows) + " rows of text, " + std::string(composedName) + " " +
           std::to_string(textRowsOf(again));
  }
  for (unsigned row = 0; row <= rows; ++row) {
    const LineStart& have = reader.layout.screen.lineStarts[row];
    const LineStart& want = again.layout.screen.lineStarts[row];
    if (have != want) {
      return "line start " + std::to_string(row) + " is " + describeLineStart(have) + ", where " +
             std::string(composedName) + " has " + describeLineStart(want);
    }
  }
  return std::nullopt;
}

}  // namespace txr::soak
