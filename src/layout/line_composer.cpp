// Composition happens in the one row buffer; a finished line is aligned in a copy and
// written to the screen, or only counted while a positioning hides it.
#include "layout/line_composer.h"

#include <algorithm>
#include <cstring>

#include "core/reader.h"
#include "layout/formatting_codes.h"
#include "layout/notes.h"
#include "layout/page_back_memo.h"
#include "layout/positioning.h"
#include "layout/screen_model.h"
#include "layout/token_interpreter.h"

namespace txr {
namespace {

using namespace line_flags;
using namespace style_bits;

constexpr ScreenCell poetryIndentCell = makeCell(' ', attributes::Poetry);
constexpr std::uint8_t lineCharacter = 0xC4;  // rules and the long part of a dash

std::uint8_t remainingHere(const ComposerState& composer) {
  return static_cast<std::uint8_t>(composer.currentText.size() - composer.currentByte);
}

void updateRunLimit(ComposerState& composer, int runStart) {
  composer.runLimit = std::min(runStart + composer.textWidth, static_cast<int>(rowBufferCells));
}

void setBreak(Reader& reader, int breakCell, int runStart, LineStart next) {
  ComposerState& composer = reader.layout.composer;
  composer.breakPoint = BreakPoint{breakCell, next, true};
  updateRunLimit(composer, runStart);
}

void clearBreak(ComposerState& composer) {
  composer.breakPoint.valid = false;
  updateRunLimit(composer, composer.textStart);
}

// The record of the row below the one just written: the row below the last shown one, or
// record 25 while the screen scrolls by itself.
LineStart& nextRowRecord(Reader& reader) {
  ScreenState& screen = reader.layout.screen;
  const unsigned row = reader.commands.readerMode == ReaderMode::AutoScroll ? screenRows : screen.rowsOnScreen;
  return screen.lineStarts[std::min(row, screenRows)];
}

// Marks the start of the row about to be composed as continuing a verse line, or not. While
// the screen scrolls by itself, the row just written has already scrolled in and the records
// have moved up, so that start is record 24, and record 25 still holds the same.
void markNextRowContinued(Reader& reader, bool continued) {
  auto mark = [continued](LineStart& start) {
    start.formatState = continued ? static_cast<FormatState>(start.formatState | ContinuationLine)
                                  : static_cast<FormatState>(start.formatState & ~ContinuationLine);
  };
  if (reader.commands.readerMode == ReaderMode::AutoScroll) mark(reader.layout.screen.lineStarts[screenRows - 1]);
  mark(nextRowRecord(reader));
}

void beginContinuationLine(Reader& reader) {
  ComposerState& composer = reader.layout.composer;
  reader.layout.formatState |= ContinuationLine;
  markNextRowContinued(reader, true);
  do {
    composer.rowBuffer[composer.writePos++] = poetryIndentCell;
  } while (composer.writePos < composer.continuationIndentEnd && composer.writePos < static_cast<int>(rowBufferCells));
}

// A wrapped verse line continues four cells right of where the verse's text begins, past an
// opening quotation mark. The composed (unaligned) row is measured, so that a line shown and
// the same line hidden by a positioning leave the same indent.
void measureHangingIndent(Reader& reader, int cellCount) {
  ComposerState& composer = reader.layout.composer;
  if ((reader.layout.formatState & ContinuationLine) == 0) {
    int p = composer.textStart;
    const int end = composer.textStart + cellCount;
    while (p < end && cellCharacter(composer.rowBuffer[p]) == ' ') ++p;
    if (p < end) {
      const std::uint8_t c = cellCharacter(composer.rowBuffer[p]);
      if (c == 0x22 || c == 0x60 || c == codes::OpeningQuote) ++p;
    }
    composer.continuationIndentEnd = cellCount == 0 ? composer.textStart + 4 : p + 4;
  }
  reader.layout.formatState &= static_cast<FormatState>(~ContinuationLine);
}

// The line just finished takes its alignment request (centring wins and leaves a right-align
// request for the next line). The request is gone from the next line's start too, so that a
// line resumed there is not aligned again.
//
// Around a shown note the requests of the line it stands in are those the note saved: a row
// ending before the note takes them from there (and uses them up there too); a note in a
// centred line is centred row by row, the request kept for the row holding the close; and a
// row ending inside the note after the close has brought the requests back leaves them to
// the row holding the close.
int consumeAlignmentRequest(Reader& reader, int cellCount) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  FormatState& saved = layout.notes.noteSavedState;
  const bool noteOpen = layout.formatState & NoteStyle;
  const bool endsInNote = composer.breakPoint.next.formatState & NoteStyle;
  const bool beforeNote = noteOpen && !endsInNote;
  const bool centredNote = (noteOpen || endsInNote) && (saved & CentreLine);
  const FormatState requests = endsInNote && !noteOpen
                                   ? 0
                                   : (layout.formatState | (beforeNote ? saved : 0)) & (CentreLine | RightAlignLine);
  FormatState consumed = 0;
  int shift = 0;
  if (centredNote || (requests & CentreLine)) {
    consumed = centredNote ? 0 : CentreLine;
    shift = (composer.textWidth - cellCount) / 2;
  } else if (requests & RightAlignLine) {
    consumed = RightAlignLine;
    shift = composer.textWidth - cellCount;
  }
  layout.formatState &= static_cast<FormatState>(~consumed);
  composer.breakPoint.next.formatState &= static_cast<FormatState>(~consumed);
  if (beforeNote) saved &= static_cast<FormatState>(~consumed);
  return shift;
}

// A row reaches the screen here, in plain characters when they are switched on: they are put
// into the shown copy, so the composed row keeps the font's glyphs for the measures made on
// it and for rows composed for a copy. The help page, composed again after the picture, keeps
// the font's glyphs as at start-up.
void showRow(Reader& reader, std::span<const ScreenCell> row, int count) {
  ComposerState& composer = reader.layout.composer;
  if (reader.commands.plainCharacters && reader.commands.titleStage == 0) {
    const auto cells = static_cast<std::size_t>(std::min(count, static_cast<int>(composer.shownRow.size())));
    if (row.data() != composer.shownRow.data()) std::copy_n(row.begin(), cells, composer.shownRow.begin());
    reader.upper.translateForDisplay(std::span<ScreenCell>(composer.shownRow).first(cells));
    row = composer.shownRow;
  }
  putTextRow(reader, row, static_cast<std::uint16_t>(count));
}

// The word of a bookmark just gone to is marked on the row written last, the top row: from
// its column on, for as long as the characters shown are word-like.
void markWord(Reader& reader) {
  WordMark& mark = reader.layout.wordMark;
  if (!mark.pending) return;
  mark.pending = false;
  const ComposerState& composer = reader.layout.composer;
  const ScreenState& screen = reader.layout.screen;
  const unsigned row = screen.rowsOnScreen - 1U;
  auto& memory = reader.platform.video.textMemory;
  const int end = composer.textStart + composer.textWidth;
  for (int column = composer.textStart + mark.column; column < end; ++column) {
    const std::uint32_t offset = screen.drawPage + row * rowBytes + static_cast<unsigned>(column) * 2U;
    if (column > composer.textStart + mark.column && !isWordLike(memory[offset])) break;
    memory[offset + 1] = attributes::BookmarkMark;
  }
}

LayoutFlow emitLine(Reader& reader, int cellCount) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  const int shift = consumeAlignmentRequest(reader, cellCount);
  std::span<const ScreenCell> row = std::span<const ScreenCell>(composer.rowBuffer).subspan(composer.textStart);
  if (shift > 0) {
    std::fill_n(composer.shownRow.begin(), shift, blankCell);
    std::copy_n(row.begin(), cellCount, composer.shownRow.begin() + shift);
    row = composer.shownRow;
  }
  if (layout.formatState & PoetryStyle) measureHangingIndent(reader, cellCount);
  // While a copy is written, its rows go to the copy output instead of the screen, which
  // neither counts them nor records where they begin.
  if (reader.copy.copyStage == CopyStage::Output) {
    const LineStart next = composer.breakPoint.next;
    const bool exit = reader.upper.emitCopyLine(reader, row.first(static_cast<std::size_t>(cellCount + shift)), next) ==
                      CommandLoopResult::Exit;
    return exit ? LayoutFlow::Exit : LayoutFlow::Continue;
  }
  showRow(reader, row, cellCount + shift);
  if (reader.commands.readerMode != ReaderMode::AutoScroll) markWord(reader);
  nextRowRecord(reader) = composer.breakPoint.next;
  if (reader.commands.readerMode == ReaderMode::AutoScroll || layout.screen.rowsOnScreen == screenRows) {
    if (reader.upper.runCommand(reader) == CommandLoopResult::Exit) return LayoutFlow::Exit;
  }
  return LayoutFlow::Continue;
}

void carryOver(Reader& reader, LineEnd lineEnd) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  int from = composer.breakPoint.breakCell + 1;
  const int oldWritePos = composer.writePos;
  if (from < oldWritePos && cellCharacter(composer.rowBuffer[from]) == ' ') ++from;
  composer.writePos = composer.textStart;
  const bool poetry = layout.formatState & PoetryStyle;
  if (from < oldWritePos) {
    if (poetry) beginContinuationLine(reader);
    const int length = std::min(oldWritePos - from, static_cast<int>(rowBufferCells) - composer.writePos);
    std::memmove(composer.rowBuffer.data() + composer.writePos, composer.rowBuffer.data() + from,
                 static_cast<std::size_t>(length) * sizeof(ScreenCell));
    composer.writePos += length;
    if (lineEnd == LineEnd::SpaceOverrun) {
      // The carried text ends with the space just placed: the break before it leads to the
      // byte being applied, not to the line just finished.
      setBreak(reader, composer.writePos - 2, composer.writePos, lineStartHere(reader));
    } else {
      composer.breakPoint.breakCell = composer.writePos - 2;
      clearBreak(composer);
    }
    return;
  }
  const bool appliedBreak = composer.currentByte < composer.currentText.size() &&
                            (composer.currentText[composer.currentByte] == codes::ParagraphBreak ||
                             composer.currentText[composer.currentByte] == codes::LineBreak);
  if (poetry && !appliedBreak) {
    beginContinuationLine(reader);
  } else {
    layout.formatState &= static_cast<FormatState>(~ContinuationLine);
    markNextRowContinued(reader, false);
  }
  composer.breakPoint.breakCell = composer.writePos;
  clearBreak(composer);
}

LayoutFlow finishLine(Reader& reader, LineEnd lineEnd) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  if (!composer.breakPoint.valid && lineEnd != LineEnd::Fits && lineEnd != LineEnd::SpaceAtLimit) {
    // An overrun with no break opportunity on the line: end it at the limit.
    composer.breakPoint.breakCell = std::min(composer.writePos, composer.textLimit) - 1;
    composer.breakPoint.next = lineStartHere(reader);
    ++composer.forcedLineEnds;
  }
  applyAlignmentRules(reader, lineEnd);
  ++composer.linesComposed;
  const int cellCount = std::clamp(composer.breakPoint.breakCell - composer.textStart + 1, 0, composer.textWidth);
  if (composer.linesToHide > 0) {
    --composer.linesToHide;
    if (layout.positioning.alignMode == AlignMode::CountToTarget) {
      const LayoutFlow flow = countDecision(reader);
      if (flow != LayoutFlow::Continue) return flow;
    }
    if (layout.formatState & PoetryStyle) measureHangingIndent(reader, cellCount);
    consumeAlignmentRequest(reader, cellCount);
    layout.screen.lineStarts[0] = composer.breakPoint.next;
  } else {
    const LayoutFlow flow = emitLine(reader, cellCount);
    if (flow != LayoutFlow::Continue) return flow;
    if (layout.relayoutRequested) return LayoutFlow::Restart;
  }
  carryOver(reader, lineEnd);
  return LayoutFlow::Continue;
}

// A run with no break opportunity would pass the text width: end the line at the last
// opportunity, or at the limit when the line has none.
LayoutFlow breakLongRun(Reader& reader) {
  ComposerState& composer = reader.layout.composer;
  if (composer.breakPoint.valid) return finishLine(reader, LineEnd::EndOverrun);
  const int breakCell = std::min(composer.writePos, composer.textLimit) - 1;
  setBreak(reader, breakCell, breakCell + 1, lineStartHere(reader));
  ++composer.forcedLineEnds;
  return finishLine(reader, LineEnd::Fits);
}

LayoutFlow drawnLine(Reader& reader, auto&& fill) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  for (int i = 0; i < composer.textWidth; ++i) composer.rowBuffer[composer.textStart + i] = fill(i);
  composer.writePos = composer.textLimit;
  layout.formatState &= static_cast<FormatState>(~(CentreLine | RightAlignLine));
  const LayoutFlow flow = endLine(reader);
  composer.writePos = composer.textStart;
  return flow;
}

}  // namespace

void setTextGeometry(Reader& reader) {
  ComposerState& composer = reader.layout.composer;
  const int left = std::min<int>(reader.settings.leftMargin, maxMargin);
  const int right = std::min<int>(reader.settings.rightMargin, maxMargin);
  composer.textWidth = static_cast<int>(screenColumns) - left - right;
  composer.textStart = left;
  composer.textLimit = left + composer.textWidth;
  composer.continuationIndentEnd = left + 4;
  composer.writePos = left;
  composer.breakPoint.breakCell = left;
  clearBreak(composer);
  composer.rowBuffer.fill(blankCell);
}

LineStart lineStartHere(const Reader& reader) {
  return LineStart{reader.layout.tokenNumber, remainingHere(reader.layout.composer), reader.layout.formatState};
}

LayoutFlow putCell(Reader& reader, ScreenCell cell) {
  ComposerState& composer = reader.layout.composer;
  while (composer.writePos >= composer.runLimit) {
    const LayoutFlow flow = breakLongRun(reader);
    if (flow != LayoutFlow::Continue) return flow;
  }
  composer.rowBuffer[composer.writePos++] = cell;
  return LayoutFlow::Continue;
}

LayoutFlow placeSpace(Reader& reader) {
  ComposerState& composer = reader.layout.composer;
  while (composer.writePos >= static_cast<int>(rowBufferCells)) {
    const LayoutFlow flow = breakLongRun(reader);
    if (flow != LayoutFlow::Continue) return flow;
  }
  const int space = composer.writePos;
  composer.rowBuffer[composer.writePos++] = blankCell;
  if (composer.writePos < composer.textLimit) {
    setBreak(reader, space - 1, space + 1, lineStartHere(reader));
    return LayoutFlow::Continue;
  }
  if (composer.writePos == composer.textLimit || space == composer.textLimit) {
    setBreak(reader, space - 1, space + 1, lineStartHere(reader));
    return finishLine(reader, LineEnd::SpaceAtLimit);
  }
  return finishLine(reader, LineEnd::SpaceOverrun);
}

LayoutFlow markBreakAfter(Reader& reader) {
  ComposerState& composer = reader.layout.composer;
  if (composer.writePos > composer.textLimit) return finishLine(reader, LineEnd::HyphenOverrun);
  setBreak(reader, composer.writePos - 1, composer.writePos, lineStartHere(reader));
  return LayoutFlow::Continue;
}

LayoutFlow endLine(Reader& reader) {
  ComposerState& composer = reader.layout.composer;
  if (composer.writePos <= composer.textLimit) {
    setBreak(reader, composer.writePos - 1, composer.writePos, lineStartHere(reader));
    return finishLine(reader, LineEnd::Fits);
  }
  return finishLine(reader, LineEnd::EndOverrun);
}

LayoutFlow lineBreak(Reader& reader) {
  NotesState& notes = reader.layout.notes;
  if (notes.noteBreakToken != 0) {
    const std::uint32_t token = notes.noteBreakToken;
    notes.noteBreakToken = 0;
    if (token == reader.layout.tokenNumber) return LayoutFlow::Continue;
  }
  const LayoutFlow flow = endLine(reader);
  if (flow != LayoutFlow::Continue) return flow;
  if (reader.layout.composer.writePos != reader.layout.composer.textStart) return endLine(reader);
  return LayoutFlow::Continue;
}

LayoutFlow paragraphBreak(Reader& reader) {
  LayoutFlow flow = lineBreak(reader);
  for (int i = 0; i < 3 && flow == LayoutFlow::Continue; ++i) flow = putCell(reader, blankCell);
  return flow;
}

LayoutFlow horizontalRule(Reader& reader) {
  return drawnLine(reader, [](int) { return makeCell(lineCharacter, attributes::Italics); });
}

LayoutFlow starLine(Reader& reader) {
  const int width = reader.layout.composer.textWidth;
  auto isStar = [width](int position) {
    if (width % 2 == 1) {
      const int centre = (width - 1) / 2;
      const int distance = position < centre ? centre - position : position - centre;
      return distance >= 5 && (distance - 5) % 10 == 0;
    }
    const int half = width / 2;
    if (position < half) return half - position >= 5 && (half - position - 5) % 9 == 0;
    return position - half >= 4 && (position - half - 4) % 9 == 0;
  };
  return drawnLine(reader, [&isStar](int i) { return makeCell(isStar(i) ? '*' : ' ', attributes::Italics); });
}

LayoutFlow dash(Reader& reader) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  if (composer.writePos > composer.textStart &&
      cellCharacter(composer.rowBuffer[composer.writePos - 1]) == codes::Dash) {
    composer.rowBuffer[composer.writePos - 1] =
        static_cast<ScreenCell>((composer.rowBuffer[composer.writePos - 1] & 0xFF00) | lineCharacter);
  }
  const int start = composer.writePos;
  for (const std::uint8_t c : {lineCharacter, codes::Dash}) {
    const LayoutFlow flow = putCell(reader, makeCell(c, layout.currentAttribute));
    if (flow != LayoutFlow::Continue) return flow;
  }
  // A long run was broken inside the dash: its break opportunities no longer apply.
  if (composer.writePos != start + 2) return LayoutFlow::Continue;
  const std::uint8_t before = start > composer.textStart ? cellCharacter(composer.rowBuffer[start - 1]) : 0;
  const bool lastByte = composer.currentByte + 1 >= composer.currentText.size();
  const bool nextNoBreak = !lastByte && isNoBreakBefore(composer.currentText[composer.currentByte + 1]);
  // A line that begins at a hyphen is resumed without it, as the hyphen ended the row before,
  // so a hyphen right after the dash does not begin a line.
  const bool nextIsHyphen = !lastByte && composer.currentText[composer.currentByte + 1] == '-';
  const bool afterPunctuation = before == ';' || before == ',' || before == ':' || before == '.' || before == '!' ||
                                before == '?' || before == codes::OpeningQuote;
  if (composer.writePos > composer.textLimit || afterPunctuation) {
    if (start <= composer.textLimit && !nextNoBreak && before != codes::OpeningQuote) {
      setBreak(reader, start - 1, start, lineStartHere(reader));
    }
  } else if (!nextNoBreak && !nextIsHyphen) {
    LineStart next = lineStartHere(reader);
    --next.charsRemaining;
    setBreak(reader, composer.writePos - 1, composer.writePos, next);
  }
  return LayoutFlow::Continue;
}

LayoutFlow fourSpaces(Reader& reader) {
  LayoutFlow flow = LayoutFlow::Continue;
  for (int i = 0; i < 4 && flow == LayoutFlow::Continue; ++i) {
    flow = putCell(reader, makeCell(' ', reader.layout.currentAttribute));
  }
  return flow;
}

void abandonLine(Reader& reader) {
  const ComposerState& composer = reader.layout.composer;
  if (reader.layout.formatState & PoetryStyle) measureHangingIndent(reader, std::max(composer.writePos - composer.textStart, 0));
}

LayoutFlow resumeLayout(Reader& reader) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  if (resumeAtPageBackMoment(reader)) return LayoutFlow::Continue;
  layout.relayoutRequested = false;
  composer.writePos = composer.textStart;
  clearBreak(composer);
  if ((layout.formatState & ContinuationLine) && (layout.formatState & PoetryStyle)) beginContinuationLine(reader);
  if (composer.pendingRemainder.empty()) return LayoutFlow::Continue;
  const std::span<const std::uint8_t> rest = composer.pendingRemainder;
  composer.pendingRemainder = {};
  composer.currentText = rest;
  composer.currentByte = 0;
  switch (rest[0]) {
    case ' ':
    case '-':
      return applyMarkString(reader, rest, 1);
    case codes::LineBreak:
    case codes::Rule:
    case codes::StarLine:
      layout.formatState &= static_cast<FormatState>(~(CentreLine | RightAlignLine));
      return applyMarkString(reader, rest, 1);
    case codes::ParagraphBreak: {
      layout.formatState &= static_cast<FormatState>(~(CentreLine | RightAlignLine));
      LayoutFlow flow = LayoutFlow::Continue;
      for (int i = 0; i < 3 && flow == LayoutFlow::Continue; ++i) flow = putCell(reader, blankCell);
      return flow == LayoutFlow::Continue ? applyMarkString(reader, rest, 1) : flow;
    }
    case codes::Dash:
      return applyMarkString(reader, rest, 0);
    default:
      // A mark string resumed after a dash goes on as a mark string, so that a code after
      // the dash acts as it did when the line was first composed.
      if (composer.pendingInMarkString) return applyMarkString(reader, rest, 0);
      return placeWord(reader, rest, false);
  }
}

}  // namespace txr
