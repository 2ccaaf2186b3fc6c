// The state of word selection and the copy: the cursor of one selection, what lies under its
// highlights, the records of a range's two ends, and the copy output's target, names and
// open files.
#pragma once

#include <array>
#include <cstdint>

#include "core/format_state.h"
#include "core/layout_state.h"
#include "platform/file_system.h"

namespace txr {

// Which cells belong to words: in a copy every cell that is not a blank, so punctuation goes
// with its word; for a bookmark the small letters and the word-like characters.
enum class WordRule : std::uint8_t { Copy, Bookmark };

// An accepted word: the line start of its row, the notes mode and margins in force, and its
// column counted from the left text column (where it starts for the first word of a range,
// one past its end for the final one). The label length is the bookmarks' to fill.
struct SelectionRecord {
  LineStart lineStart{};
  std::uint8_t notesMode = 0;
  std::uint8_t leftMargin = 0;
  std::uint8_t rightMargin = 0;
  std::uint8_t column = 0;
  std::uint8_t labelLength = 0;
};

enum class SelectionEnd : std::uint8_t { Accepted, Cancelled, NextPage, InputEnded };

struct SelectionResult {
  SelectionEnd end = SelectionEnd::Cancelled;
  SelectionRecord record{};
};

// What lies under one highlighted word, for as many cells as a row can hold. A horizontal
// rule keeps no attributes: its cells get the rule's own back.
struct HighlightSave {
  std::uint16_t row = 0;
  std::uint16_t column = 0;
  std::uint16_t cellCount = 0;
  std::array<std::uint8_t, screenColumns> attributes{};
  bool rule = false;
};

enum class SelectionPhase : std::uint8_t { FirstWord = 0, FinalWord = 1 };

struct WordCursor {
  std::uint16_t cursorRow = 0;
  std::uint16_t goalColumn = 0;  // where Up and Down look for a word
  std::uint16_t endColumn = 0;   // the first column right of the text
  SelectionPhase phase = SelectionPhase::FirstWord;
  std::uint8_t highlightAttribute = 0;
  WordRule rule = WordRule::Copy;
  std::uint16_t wordStart = 0;
  std::uint16_t wordEnd = 0;  // one past the highlighted word's last cell
  bool pageMoved = false;     // the final word is chosen on a later page than the first
};

// Whether the composed rows go to the copy output instead of the screen.
enum class CopyStage : std::uint8_t { None = 0, Output = 1 };
enum class CopyTarget : std::uint8_t { Printer = 0, File = 1 };

inline constexpr std::size_t printerDeviceLength = 4;
// The name part's 18 places, the dot, and the extension's three, each part padded with blanks.
inline constexpr std::size_t copyFileNameLength = 22;
inline constexpr std::size_t outputLineBytes = 82;
inline constexpr unsigned maxSelectionPages = 3;

struct CopyOutput {
  bool printerOpen = false;
  bool fileOpen = false;
  FileHandle fileHandle = 0;
  bool copyStarted = false;  // the first row of the range has been seen
  bool lastRow = false;
};

struct CopyState {
  WordCursor cursor{};
  HighlightSave highlight{};
  HighlightSave firstHighlight{};  // the first word's, while the final word is chosen
  bool promptShown = false;        // the command's prompt stands until the first event
  SelectionRecord firstWordRecord{};
  SelectionRecord finalWordRecord{};
  CopyStage copyStage = CopyStage::None;
  std::uint8_t selectionPageCount = 0;
  CopyTarget target = CopyTarget::Printer;
  std::array<char, printerDeviceLength> printerDevice{'L', 'P', 'T', '1'};
  std::array<char, copyFileNameLength> copyFileName{'C', 'O', 'P', 'I', 'E', 'D', ' ', ' ', ' ', ' ', ' ',
                                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', '.', '0', '0', '1'};
  std::array<std::uint8_t, outputLineBytes> outputLine{};
  CopyOutput output{};
};

}  // namespace txr
