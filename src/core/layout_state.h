// The state of the layout: the formatting state, the line composer with its row buffer and
// break point, the screen rows and their line starts, the positioning machinery that every
// backward move relies on, and the notes in progress. One instance lives in the Reader.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/auto_scroll_state.h"
#include "core/format_state.h"

namespace txr {

inline constexpr unsigned rowBufferCells = 120;
inline constexpr unsigned screenRows = 25;
inline constexpr unsigned screenColumns = 80;
inline constexpr unsigned lineStartCount = 26;
inline constexpr unsigned maxMargin = 19;
inline constexpr std::uint16_t hideUntilTarget = 0xFFFF;

struct BreakPoint {
  int breakCell = 0;   // the last cell that stays on the line when it ends here
  LineStart next{};    // where the following line would begin
  bool valid = false;  // made by a break opportunity on the line being composed
};

enum class SeekMode : std::uint8_t { Idle = 0, AwaitLineAtToken = 1, AwaitTarget = 2, AwaitHighlight = 3, Highlighting = 4 };
enum class AlignMode : std::uint8_t { Normal = 0, AlignToTarget = 1, CountToTarget = 2 };

struct ComposerState {
  std::array<ScreenCell, rowBufferCells> rowBuffer{};
  int textWidth = 56;
  int textStart = 12;  // also leftColumn and lineStart
  int textLimit = 68;
  int continuationIndentEnd = 16;
  int writePos = 12;
  bool glueNext = false;
  BreakPoint breakPoint{};
  int runLimit = 68;   // where a run without a break opportunity must end
  // A centred or right-aligned line is shifted in this copy, so the composed row keeps the
  // carried text.
  std::array<ScreenCell, screenColumns> shownRow{};
  std::uint16_t linesToHide = 0;
  std::uint16_t linesComposed = 0;
  // Lines cut at the text width because no break opportunity came in time; a book that
  // fits its widths has none, so the press's check counts them.
  std::uint32_t forcedLineEnds = 0;
  std::span<const std::uint8_t> pendingRemainder{};
  bool pendingInMarkString = false;  // the remainder is the rest of a mark string
  // The token being interpreted and the index of the byte being applied in it.
  std::span<const std::uint8_t> currentText{};
  std::size_t currentByte = 0;
};

struct PositioningState {
  SeekMode seekMode = SeekMode::Idle;
  AlignMode alignMode = AlignMode::Normal;
  LineStart target{};  // targetToken, targetRemaining, targetFormat
  std::uint32_t highlightToken = 0;
  std::uint8_t savedAttribute = attributes::Text;
  bool pageBackActive = false;
  std::uint8_t checkpointInUse = 0;
  bool endOfBook = false;
  bool relayoutInNote = false;
  bool relayoutContinuation = false;
  bool noteTopResync = false;
  // The notes mode has changed: the screen starts with the line that holds the old top as
  // reading forward now lays it out, since notes before the top may move its lines.
  bool relayoutAtLine = false;
  // The line ending exactly at the target is hidden too: after a margins change with the top
  // on a continuation line, so the top word stays in the top row, and when the screen starts
  // with the line holding a note's opening code.
  bool hideLineEndingAtTarget = false;
};

struct NotesState {
  FormatState noteSavedState = seekFormatState;
  bool noteBreakPending = false;
  std::uint32_t noteBreakToken = 0;
};

struct ScreenState {
  std::uint32_t drawPage = 0;       // byte offset in text memory of the page written to
  std::uint32_t otherPage = 28672;
  std::uint16_t rowsOnScreen = 0;
  std::array<LineStart, lineStartCount> lineStarts{};
};

// Going to a bookmark marks its word on the first row shown: the column from the left text
// column, pending until that row is written.
struct WordMark {
  bool pending = false;
  std::uint8_t column = 0;
};

struct LayoutState {
  FormatState formatState = seekFormatState;
  std::uint8_t currentAttribute = attributes::Text;
  std::uint32_t tokenNumber = 0;
  bool relayoutRequested = false;
  ComposerState composer;
  PositioningState positioning;
  NotesState notes;
  ScreenState screen;
  WordMark wordMark;
  AutoScrollState autoScroll;
};

}  // namespace txr

