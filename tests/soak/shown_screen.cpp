// Screens are compared as raw cells; the words describe a difference only once one is found.
#include "soak/shown_screen.h"

#include <cstdio>

#include "platform/character_set.h"

namespace txr::soak {
namespace {

// Copies what the video hardware displays into plain values and tells in words the first place
// where two such copies disagree. shownScreen gathers the cells through shownCells and adds the
// cursor, mode, display start and colours. The cells and the hardware state are compared by
// separate functions, so a caller that wants both must ask for both. Either comparison gives
// nothing when the two sides agree.
std::uint8_t attributeOf(ScreenCell cell) { return static_cast<std::uint8_t>(cell >> 8); }

// This is a range test, so it relies on the numbers from Italics to Notes belonging to text roles;
// an attribute placed between them counts as text too.
bool isTextRole(std::uint8_t attribute) { return attribute >= attributes::Italics && attribute <= attributes::Notes; }
// A word found by a search, or the word of the bookmark gone to.
bool isWordMark(std::uint8_t attribute) { return attribute == attributes::Marker || attribute == attributes::BookmarkMark; }
// A bookmark's word may be the "Note" of a note's label or marker, which its mark covers too.
bool isMarkable(std::uint8_t attribute) {
  return isTextRole(attribute) || attribute == attributes::NoteLabel || attribute == attributes::Marker;
}

std::string hex(unsigned value) {
  char text[8];
  // Padding to two digits lets two results be joined: the bytes 1 and 5 give "0105", not "15".
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

std::string describeCell(ScreenCell cell) {
  return "'" + utf8OfCode(cellCharacter(cell)) + "' in " + hex(attributeOf(cell));
}

}  // namespace

ScreenCells shownCells(const VideoHardware& video) {
  ScreenCells cells{};
  for (unsigned row = 0; row < displayRows; ++row) {
    for (unsigned column = 0; column < displayColumns; ++column) {
      // Cells lie row after row; rowText and rowDifference compute their index in the same way.
      cells[row * displayColumns + column] = displayedCell(video, row, column);
    }
  }
  return cells;
}

ShownScreen shownScreen(const VideoHardware& video) {
  ShownScreen screen{shownCells(video), displayedCursor(video), video.mode, video.startAddress, video.presetRowScan, {}};
  // Each attribute colour is followed through its palette register to the DAC, so changing either
  // one shows up, while two registers that lead to equal DAC colours compare equal.
  for (std::size_t i = 0; i < screen.colours.size(); ++i) screen.colours[i] = video.dac[video.paletteRegisters[i]];
  return screen;
}

std::string rowText(const ScreenCells& cells, unsigned row) {
  std::string text;
  for (unsigned column = 0; column < displayColumns; ++column) text += utf8OfCode(cellCharacter(cells[row * displayColumns + column]));
  return text;
}

// The two starting rows are independent, so a scrolled screen can be held against the one before
// it. The caller keeps both ranges within displayRows; nothing is checked here.
std::optional<std::string> rowDifference(const ScreenCells& expected, unsigned from, const ScreenCells& actual,
                                         unsigned to, unsigned count, FoundWord found, std::string_view expectedName,
                                         std::string_view actualName) {
  // The highlighted word is one run of cells, or two when it is broken over two rows; a
  // further run is a difference.
  constexpr unsigned mostRuns = 2;
  std::optional<unsigned> lastPlain;
  unsigned runs = 0;
  for (unsigned r = 0; r < count; ++r) {
    for (unsigned column = 0; column < displayColumns; ++column) {
      const ScreenCell want = expected[(from + r) * displayColumns + column];
      const ScreenCell have = actual[(to + r) * displayColumns + column];
      // Counted from the first compared row, so the end of one row and the start of the next are
      // neighbours: with 80 columns, row 3 ends at 319 and row 4 begins at 320. A word broken
      // there continues the same run.
      const unsigned index = r * displayColumns + column;
      if (want == have) continue;
      // Only the colour may differ, never the character, and one side must carry a mark where the
      // other has a role that can be marked. Both directions are tried because either screen may
      // be the highlighted one.
      const bool plainFoundWord = found == FoundWord::MayBePlain && cellCharacter(want) == cellCharacter(have) &&
                                  ((isWordMark(attributeOf(want)) && isMarkable(attributeOf(have))) ||
                                   (isWordMark(attributeOf(have)) && isMarkable(attributeOf(want))));
      // lastPlain is read here only once two runs have begun, so it has a value. With 80 columns,
      // four-letter words at column 10 of rows 3, 5 and 7 start at 250, 410 and 570; the third is
      // refused, since 413 + 1 is not 570.
      if (plainFoundWord && (runs < mostRuns || *lastPlain + 1 == index)) {
        if (!lastPlain || *lastPlain + 1 != index) ++runs;
        lastPlain = index;
        continue;
      }
      // Positions are counted from 1 and the row is that of `actual`: row index 4 and column index
      // 9 read as "row 5, column 10".
      std::string text = "row " + std::to_string(to + r + 1) + ", column " + std::to_string(column + 1) + ": " +
                         std::string(actualName) + " shows " + describeCell(have) + " where " + std::string(expectedName) +
                         " shows " + describeCell(want) + "\n  " + std::string(actualName) + ": |" + rowText(actual, to + r) +
                         "|\n  " + std::string(expectedName) + ": |" + rowText(expected, from + r) + "|";
      return text;
    }
  }
  return std::nullopt;
}

std::optional<std::string> cellDifference(const ScreenCells& expected, const ScreenCells& actual, FoundWord found,
                                          std::string_view expectedName, std::string_view actualName) {
  return rowDifference(expected, 0, actual, 0, displayRows, found, expectedName, actualName);
}

std::optional<std::string> hardwareDifference(const ShownScreen& expected, const ShownScreen& actual) {
  if (expected.cursor != actual.cursor) {
    return std::string("the cursor is ") + (actual.cursor ? "shown" : "hidden") + ", it was " +
           (expected.cursor ? "shown" : "hidden");
  }
  if (expected.mode != actual.mode) return "the video mode is another";
  // The address and the scan line together fix where the display starts, so a change in either one
  // reports both.
  if (expected.startAddress != actual.startAddress || expected.presetRowScan != actual.presetRowScan) {
    return "the display starts elsewhere: at cell " + std::to_string(actual.startAddress) + ", scan line " +
           std::to_string(actual.presetRowScan) + ", where it started at cell " + std::to_string(expected.startAddress) +
           ", scan line " + std::to_string(expected.presetRowScan);
  }
  for (std::size_t i = 0; i < expected.colours.size(); ++i) {
    if (expected.colours[i] != actual.colours[i]) return "colour " + std::to_string(i) + " is shown in another colour";
  }
  return std::nullopt;
}

std::string describeLineStart(const LineStart& start) {
  return "token " + std::to_string(start.tokenNumber) + ", " + std::to_string(start.charsRemaining) +
         " characters remaining, format state " + hex(start.formatState >> 8) + hex(start.formatState & 0xFF);
}

}  // namespace txr::soak
