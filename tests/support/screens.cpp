/*
 * Opens test books in a reader session and reads back what the screen shows. Opening builds the
 * book, writes its settings file, starts the session and presses Enter, in that order. The readers
 * then work either on UTF-8 rows and attribute text from a snapshot or directly on the cells of
 * the machine's video memory. Small helpers build the token lists that such books are made from.
 */
#include "support/screens.h"

namespace txr::testing {

// The settings file is written before the session exists, so it is in place from the session's
// start. In OpenBook the session is declared after the book and so destroyed first, while the
// book's folder still exists.
OpenBook openBook(const TestBookSpec& spec, const TestSettings& settings) {
  OpenBook open;
  open.book = std::make_unique<TestBook>(spec);
  writeConfigFile(open.book->files().file("TXR314.CNF"), settingsRecord(settings));
  open.session = std::make_unique<ReaderSession>(open.book->folder(), open.book->edition());
  open.session->run("Enter");
  return open;
}

OpenBook openChapter(const TokenList& tokens, const TestSettings& settings) {
  return openBook(TestBookSpec{{}, {{"One", tokens}}, false}, settings);
}

// The row must have more characters than the left margin, as the first text column is looked up
// unchecked. A row number out of range throws.
std::string rowText(const ScreenLines& lines, unsigned row, const TestSettings& settings) {
  // Rows are UTF-8; the text columns are counted in characters.
  std::u32string characters;
  const std::string& line = lines.at(row);
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // What is stored is the byte offset at which each character starts, not the character: a
    // two-byte letter followed by "ab" gives 0, 2, 3.
    characters.push_back(static_cast<char32_t>(i));
    i += length;
  }
  const std::size_t first = settings.leftMargin;
  // One past the last text column: with margins 12/12 the text is columns 12 to 67, 56 cells.
  const std::size_t last = 80U - settings.rightMargin;
  const std::size_t begin = static_cast<std::size_t>(characters[first]);
  const std::size_t end = last < characters.size() ? static_cast<std::size_t>(characters[last]) : line.size();
  std::string text = line.substr(begin, end - begin);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Each cell is two hex digits in the row's attribute text: column 3 is characters 6 and 7, and
// "1F" gives 31.
unsigned cellAttribute(const ScreenSnapshot& snapshot, unsigned row, unsigned column) {
  return static_cast<unsigned>(std::stoul(snapshot.attributes.at(row).substr(column * 2, 2), nullptr, 16));
}

}  // namespace txr::testing

namespace txr::testing {

std::vector<std::uint8_t> rowCodes(const ReaderSession& session, unsigned row) {
  std::vector<std::uint8_t> codes;
  for (unsigned column = 0; column < displayColumns; ++column) {
    // The low byte of a cell is its character code; the mask drops the attribute above it.
    codes.push_back(static_cast<std::uint8_t>(displayedCell(session.machine().video(), row, column) & 0xFF));
  }
  return codes;
}

TokenList repeated(const std::string& word, unsigned count) { return TokenList(count, word); }

TokenList numberedRows(unsigned count) {
  TokenList tokens;
  for (unsigned n = 1; n <= count; ++n) {
    // The marker goes in before the row's words, so the checkpoint falls at the start of rows 20,
    // 40 and so on.
    if (n % 20 == 0) tokens.push_back(checkpointMarker);
    tokens = tokens + TokenList{"row", std::to_string(n), ".|"};
  }
  return tokens;
}

// The first list is taken by value, so the caller's own list is unchanged unless it is moved in.
TokenList operator+(TokenList first, const TokenList& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace txr::testing
