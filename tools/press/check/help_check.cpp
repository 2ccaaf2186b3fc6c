// The expected rows follow the help page's own rules: each row ends at its line break, a
// centred or right-aligned row is shifted within 80 cells, a rule and a star line fill the
// row, a dash is two cells, and the version text stands at the end of the last row.
#include "press/check/help_check.h"

#include <array>

#include "layout/formatting_codes.h"
#include "platform/screen_text.h"
#include "press/source/help_page.h"
#include "session/reader_session.h"
#include "startup/edition_file.h"

namespace txr::press {
namespace {

using Row = std::array<std::uint8_t, helpColumns>;

// Gathers the cells of one row at a time and lets finish place them, align them and reset the
// state for the next row. Rows start as spaces, so whatever a short row leaves over is expected to
// be blank.
std::array<Row, helpRows> expectedRows(const DisplayStream& stream) {
  std::array<Row, helpRows> rows{};
  for (Row& row : rows) row.fill(' ');
  std::vector<std::uint8_t> cells;
  std::uint8_t alignment = 0;
  unsigned index = 0;
  const auto finish = [&] {
    // Rows past the end of the page are dropped instead of being written outside the array.
    if (index >= helpRows) return;
    const std::size_t width = std::min<std::size_t>(cells.size(), helpColumns);
    // In 80 columns a centred row of 5 cells is shifted by 37, (80 - 5) / 2 rounded down, and a
    // right-aligned one by 75. The width was limited first, so the subtraction cannot wrap.
    const std::size_t shift = alignment == codes::CentreLine ? (helpColumns - width) / 2
                              : alignment == codes::RightAlign ? helpColumns - width
                                                               : 0;
    for (std::size_t i = 0; i < width; ++i) rows[index][shift + i] = cells[i];
    cells.clear();
    alignment = 0;
    ++index;
  };
  for (const DisplayItem& item : stream) {
    if (item.kind == ItemKind::Boundary) break;
    if (item.kind == ItemKind::Character) {
      cells.push_back(item.byte);
      continue;
    }
    switch (item.byte) {
      case codes::LineBreak: finish(); break;
      case codes::CentreLine:
      case codes::RightAlign: alignment = item.byte; break;
      case codes::Dash:
        // A dash leaves its own code in its second cell. When another dash follows directly, that
        // cell becomes a line cell, so two dashes give three 0xC4 cells and one Dash code.
        if (!cells.empty() && cells.back() == codes::Dash) cells.back() = 0xC4;
        cells.push_back(0xC4);
        cells.push_back(codes::Dash);
        break;
      case codes::FourSpaces: cells.insert(cells.end(), 4, ' '); break;
      case codes::Rule:
        // Replaces anything gathered for the row so far and finishes it at once, without waiting
        // for a line break.
        cells.assign(helpColumns, 0xC4);
        alignment = 0;
        finish();
        break;
      case codes::StarLine: {
        cells.assign(helpColumns, ' ');
        const unsigned half = helpColumns / 2;
        // Stars stand nine cells apart, outwards from the middle: for 80 columns at 35, 26, 17 and
        // 8, and at 44, 53, 62 and 71. The condition also keeps the unsigned index from going
        // below zero.
        for (unsigned k = 0; half >= 5 + 9 * k; ++k) cells[half - 5 - 9 * k] = '*';
        for (unsigned k = 0; half + 4 + 9 * k < helpColumns; ++k) cells[half + 4 + 9 * k] = '*';
        alignment = 0;
        finish();
        break;
      }
      default: break;
    }
  }
  const char version[] = "1.56 JUL95";
  // Written after the stream has been laid out, so it overwrites whatever the last row holds in
  // those columns.
  for (unsigned i = 0; i < versionLength; ++i) rows[helpRows - 1][versionColumn + i] = static_cast<std::uint8_t>(version[i]);
  return rows;
}

}  // namespace

// Returns an empty string when the page matches, otherwise the first difference with row and
// column counted from 1. The stream must be the one the book in the folder was made from.
std::string checkHelpPage(const std::string& folder, const DisplayStream& stream) {
  const EditionParseResult edition = parseEdition(writeEditionFile(EditionFile{{}, {{1, std::nullopt}}}));
  if (!edition.error.empty()) return "the reader's edition cannot be set up: " + edition.error;
  ReaderSession session(folder, edition.edition);
  session.run("F1");
  const VideoHardware& video = session.machine().video();
  const std::array<Row, helpRows> expected = expectedRows(stream);
  for (unsigned row = 0; row < helpRows; ++row) {
    for (unsigned column = 0; column < helpColumns; ++column) {
      // Only the character in the low byte is compared; a difference in attributes does not count.
      const auto shown = static_cast<std::uint8_t>(displayedCell(video, row, column) & 0xFF);
      if (shown != expected[row][column]) {
        return "the reader lays the help page out differently: row " + std::to_string(row + 1) + ", column " +
               std::to_string(column + 1);
      }
    }
  }
  return {};
}

}  // namespace txr::press
