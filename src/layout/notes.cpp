// A note opens at one note code and closes at the next. Hidden notes are passed over token
// by token, with the positioning still following every token inside them.
#include "layout/notes.h"

#include <algorithm>
#include <array>

#include "core/reader.h"
#include "layout/checkpoint_seek.h"
#include "layout/formatting_codes.h"
#include "layout/line_composer.h"
#include "layout/positioning.h"

namespace txr {
namespace {

using namespace line_flags;
using namespace style_bits;

constexpr std::array<std::uint8_t, 6> markerLabel{'<', 'N', 'o', 't', 'e', '>'};
constexpr std::array<std::uint8_t, 6> openingLabel{'<', 'N', 'o', 't', 'e', ':'};

LayoutFlow placeLabel(Reader& reader, std::span<const std::uint8_t> label, std::uint8_t attribute) {
  for (const std::uint8_t c : label) {
    const LayoutFlow flow = putCell(reader, makeCell(c, attribute));
    if (flow != LayoutFlow::Continue) return flow;
  }
  return LayoutFlow::Continue;
}

// Everything returns to what it was before the note but whether the row being composed
// continues a verse line: a note that ran over rows leaves that row a continuation.
void restoreSavedState(Reader& reader) {
  LayoutState& layout = reader.layout;
  layout.formatState = static_cast<FormatState>((layout.notes.noteSavedState & ~ContinuationLine) |
                                                (layout.formatState & ContinuationLine));
  layout.currentAttribute = attributeForStyles(layout.formatState);
}

// Whether the top of a redisplay begins in `text`, the token that closes a hidden note, after
// its closing code.
bool topAfterTheNote(const PositioningState& positioning, std::span<const std::uint8_t> text) {
  const std::size_t topByte = text.size() - std::min<std::size_t>(positioning.target.charsRemaining, text.size());
  const auto close = std::find(text.begin(), text.end(), codes::Note);
  return close != text.end() && topByte > static_cast<std::size_t>(close - text.begin());
}

// The positioning checks for a token consumed inside a hidden note that opens at `noteCode`.
LayoutFlow followHiddenToken(Reader& reader, const LineStart& noteCode, std::span<const std::uint8_t> text) {
  LayoutState& layout = reader.layout;
  PositioningState& positioning = layout.positioning;
  ComposerState& composer = layout.composer;
  const std::uint32_t n = layout.tokenNumber;
  if (positioning.seekMode == SeekMode::AwaitLineAtToken && n == positioning.target.tokenNumber) {
    composer.linesToHide = 1;
    positioning.seekMode = SeekMode::AwaitHighlight;
  }
  if (positioning.seekMode == SeekMode::AwaitHighlight && n == positioning.highlightToken) {
    // The found word is inside this hidden note: show notes in full and position again.
    reader.settings.notesMode = notesShown;
    seekCheckpoint(reader, positioning.checkpointInUse, true);
    positioning.seekMode = SeekMode::AwaitLineAtToken;
    composer.linesToHide = hideUntilTarget;
    layout.screen.rowsOnScreen = 0;
    return LayoutFlow::Restart;
  }
  if (positioning.seekMode == SeekMode::AwaitTarget && n == positioning.target.tokenNumber) {
    if (positioning.noteTopResync) {
      alignToNoteCode(reader, noteCode);
    } else if (positioning.pageBackActive) {
      positioning.alignMode = AlignMode::CountToTarget;
    } else if (positioning.relayoutContinuation && topAfterTheNote(positioning, text)) {
      positioning.seekMode = SeekMode::Idle;
      return restartAtTopByte(reader, text);
    } else {
      positioning.seekMode = SeekMode::Idle;
      alignToTarget(reader);
    }
  }
  return LayoutFlow::Continue;
}

// Consumes tokens up to the closing note code and leaves the composer on it, so that the
// mark string goes on with the bytes after it.
LayoutFlow skipNote(Reader& reader) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  // A note that closes in the mark string that opens it ends there.
  const std::span<const std::uint8_t> opening = composer.currentText;
  const auto sameToken = std::find(opening.begin() + static_cast<std::ptrdiff_t>(composer.currentByte) + 1, opening.end(), codes::Note);
  if (sameToken != opening.end()) {
    composer.currentByte = static_cast<std::size_t>(sameToken - opening.begin());
    restoreSavedState(reader);
    return LayoutFlow::Continue;
  }
  const LineStart noteCode = lineStartHere(reader);
  while (true) {
    const Token token = decodeNextToken(reader.cursor, reader.book);
    const std::span<const std::uint8_t> text = wordText(reader.book, wordNumberOf(reader.book, token));
    ++layout.tokenNumber;
    if (layout.positioning.seekMode != SeekMode::Idle) {
      const LayoutFlow flow = followHiddenToken(reader, noteCode, text);
      if (flow != LayoutFlow::Continue) return flow;
    }
    if (text.size() == 1 && text[0] == codes::EndOfBook) {
      // A note left open at the end of the book ends there.
      restoreSavedState(reader);
      composer.currentText = text;
      composer.currentByte = 0;
      return endOfBookReached(reader);
    }
    const auto close = std::find(text.begin(), text.end(), codes::Note);
    if (close != text.end()) {
      composer.currentText = text;
      composer.currentByte = static_cast<std::size_t>(close - text.begin());
      restoreSavedState(reader);
      return LayoutFlow::Continue;
    }
  }
}

LayoutFlow openNote(Reader& reader) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  NotesState& notes = layout.notes;
  composer.glueNext = true;
  notes.noteSavedState = layout.formatState;
  layout.formatState = static_cast<FormatState>((layout.formatState | NoteStyle) & ~(ItalicsStyle | QuotationStyle));
  layout.currentAttribute = attributeForStyles(layout.formatState);
  const std::uint8_t mode = reader.settings.notesMode;
  if (mode == notesHidden || mode == notesMarked) {
    if (mode == notesMarked) {
      const LayoutFlow flow = placeLabel(reader, markerLabel, attributes::Marker);
      if (flow != LayoutFlow::Continue) return flow;
    }
    return skipNote(reader);
  }
  layout.formatState &= static_cast<FormatState>(~CentreLine);
  LayoutFlow flow = placeLabel(reader, openingLabel, attributes::NoteLabel);
  if (flow != LayoutFlow::Continue) return flow;
  composer.glueNext = false;
  notes.noteBreakPending = true;
  const bool breakBeforeSpace =
      composer.writePos == composer.textLimit - 1 || composer.writePos == composer.textLimit;
  const std::uint32_t token = layout.tokenNumber;
  flow = placeSpace(reader);
  notes.noteBreakPending = false;
  if (flow == LayoutFlow::Continue && breakBeforeSpace) notes.noteBreakToken = token;
  return flow;
}

LayoutFlow closeNote(Reader& reader) {
  const LayoutFlow flow = putCell(reader, makeCell('>', attributes::NoteLabel));
  // After a seek the layout starts afresh: the state before the note is no longer its own.
  if (flow != LayoutFlow::Continue) return flow;
  restoreSavedState(reader);
  return LayoutFlow::Continue;
}

}  // namespace

LayoutFlow noteCode(Reader& reader) {
  if (reader.layout.formatState & NoteStyle) return closeNote(reader);
  return openNote(reader);
}

}  // namespace txr
