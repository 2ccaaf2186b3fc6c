// Short ways to read what a test book shows: the first screen of its first chapter at
// chosen settings, and the text columns of a screen row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/reader_session.h"
#include "support/config_files.h"
#include "support/test_book.h"

namespace txr::testing {

// A one-chapter book, its settings file, and a session that has left the title screen.
struct OpenBook {
  std::unique_ptr<TestBook> book;
  std::unique_ptr<ReaderSession> session;
};
OpenBook openBook(const TestBookSpec& spec, const TestSettings& settings = {});
OpenBook openChapter(const TokenList& tokens, const TestSettings& settings = {});

// The row's text between the margins, with trailing blanks removed.
std::string rowText(const ScreenLines& lines, unsigned row, const TestSettings& settings = {});
// The attribute byte of a cell.
unsigned cellAttribute(const ScreenSnapshot& snapshot, unsigned row, unsigned column);

}  // namespace txr::testing

namespace txr::testing {

// The character codes of a displayed row, as the cells hold them.
std::vector<std::uint8_t> rowCodes(const ReaderSession& session, unsigned row);
// `count` copies of a word token.
TokenList repeated(const std::string& word, unsigned count);
// Rows "Row 1." to "Row N.", each a line of its own, with a checkpoint before every 20th.
TokenList numberedRows(unsigned count);
// Joins token lists.
TokenList operator+(TokenList first, const TokenList& second);

}  // namespace txr::testing
