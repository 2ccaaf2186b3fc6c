// Every backward move is a seek to a checkpoint and a silent forward layout: this decides,
// token by token and line by line, where the shown screen begins.
#include "layout/positioning.h"

#include "core/reader.h"
#include "layout/checkpoint_seek.h"
#include "layout/formatting_codes.h"
#include "layout/line_composer.h"
#include "layout/notes.h"
#include "layout/page_back_memo.h"
#include "layout/screen_model.h"

namespace txr {
namespace {

using namespace line_flags;
using namespace style_bits;

bool isCodeByte(std::uint8_t byte) { return byte >= 0xC0 && byte <= 0xCF; }

// A positioning that has met its target leaves no marker behind for the next one.
void clearRelayoutMarkers(PositioningState& positioning) {
  positioning.relayoutInNote = false;
  positioning.relayoutContinuation = false;
  positioning.noteTopResync = false;
  positioning.relayoutAtLine = false;
}

// The note holding the top opens at the last note code of the target token up to the target
// byte: a token begins outside every hidden note.
LineStart openingNoteCode(const Reader& reader, std::span<const std::uint8_t> text) {
  const LineStart& target = reader.layout.positioning.target;
  std::size_t byte = text.size() - std::min<std::size_t>(target.charsRemaining, text.size());
  for (std::size_t i = std::min(byte + 1, text.size()); i > 0; --i) {
    if (text[i - 1] == codes::Note) {
      byte = i - 1;
      break;
    }
  }
  return LineStart{reader.layout.tokenNumber, static_cast<std::uint8_t>(text.size() - byte), target.formatState};
}

}  // namespace

LayoutFlow restartAtTopByte(Reader& reader, std::span<const std::uint8_t> text) {
  LayoutState& layout = reader.layout;
  PositioningState& positioning = layout.positioning;
  ComposerState& composer = layout.composer;
  LineStart& top = layout.screen.lineStarts[0];
  top.tokenNumber = layout.tokenNumber;
  const std::size_t remaining = std::min<std::size_t>(positioning.target.charsRemaining, text.size());
  std::size_t targetByte = text.size() - remaining;
  const bool inNote = positioning.target.formatState & NoteStyle;
  // The bytes before the target are not laid out again, but the state they leave is what the
  // note keeps aside when it opens.
  FormatState walked = layout.formatState;
  for (std::size_t i = 0; i < targetByte && inNote; ++i) {
    if (text[i] == codes::Note) layout.notes.noteSavedState = walked;
    walked = markStateEffect(walked, text[i]);
  }
  if (inNote && targetByte < text.size() && text[targetByte] == codes::Note) {
    layout.notes.noteSavedState = walked;
    ++targetByte;
  }
  composer.pendingRemainder = text.subspan(targetByte);
  composer.pendingInMarkString = !text.empty() && !isWordLike(text[0]);
  // Reading forward, a mark string glues the word after it to it, also when the bytes of it
  // that remain are dropped or none remain.
  if (composer.pendingInMarkString) composer.glueNext = true;
  abandonLine(reader);
  // The top keeps the line start reading forward gave it, also when the text resumes past
  // the note code it points at: Up and PgUp look for the line that ends there.
  top.charsRemaining = static_cast<std::uint8_t>(remaining);
  layout.formatState = positioning.target.formatState;
  top.formatState = positioning.target.formatState;
  layout.currentAttribute = attributeForStyles(layout.formatState);
  layout.screen.rowsOnScreen = 0;
  composer.linesToHide = 0;
  clearRelayoutMarkers(positioning);
  return LayoutFlow::Restart;
}

void alignToTarget(Reader& reader) {
  PositioningState& positioning = reader.layout.positioning;
  ComposerState& composer = reader.layout.composer;
  positioning.alignMode = AlignMode::AlignToTarget;
  composer.linesToHide = 0;
  positioning.hideLineEndingAtTarget = positioning.relayoutContinuation || positioning.relayoutAtLine;
  clearRelayoutMarkers(positioning);
}

void alignToNoteCode(Reader& reader, const LineStart& noteCode) {
  PositioningState& positioning = reader.layout.positioning;
  positioning.seekMode = SeekMode::Idle;
  positioning.target = noteCode;
  positioning.alignMode = AlignMode::AlignToTarget;
  // A line ending exactly at the note code does not hold it.
  positioning.hideLineEndingAtTarget = true;
  reader.layout.composer.linesToHide = 0;
  clearRelayoutMarkers(positioning);
}

LayoutFlow positioningStep(Reader& reader, std::span<const std::uint8_t> text) {
  LayoutState& layout = reader.layout;
  PositioningState& positioning = layout.positioning;
  const std::uint32_t n = layout.tokenNumber;
  switch (positioning.seekMode) {
    case SeekMode::Idle:
      return LayoutFlow::Continue;
    case SeekMode::AwaitLineAtToken:
      if (n != positioning.target.tokenNumber) return LayoutFlow::Continue;
      // The line that holds the display start stays hidden, unless it is the first line
      // after the checkpoint: then the screen begins with it.
      layout.composer.linesToHide =
          n == reader.book.checkpoints.tokens[positioning.checkpointInUse] + 1 ? 0 : 1;
      positioning.seekMode = SeekMode::AwaitHighlight;
      [[fallthrough]];
    case SeekMode::AwaitHighlight:
      if (n >= positioning.highlightToken && !text.empty() && !isCodeByte(text[0])) {
        positioning.savedAttribute = layout.currentAttribute;
        layout.currentAttribute = attributes::Marker;
        positioning.seekMode = SeekMode::Highlighting;
      }
      return LayoutFlow::Continue;
    case SeekMode::Highlighting:
      layout.currentAttribute = positioning.savedAttribute;
      positioning.seekMode = SeekMode::Idle;
      return LayoutFlow::Continue;
    case SeekMode::AwaitTarget:
      if (n < positioning.target.tokenNumber) return LayoutFlow::Continue;
      if (positioning.pageBackActive) {
        positioning.alignMode = AlignMode::CountToTarget;
        return LayoutFlow::Continue;
      }
      positioning.seekMode = SeekMode::Idle;
      if (positioning.noteTopResync && reader.settings.notesMode != notesShown) {
        alignToNoteCode(reader, openingNoteCode(reader, text));
        return LayoutFlow::Continue;
      }
      if (positioning.relayoutInNote || positioning.relayoutContinuation) return restartAtTopByte(reader, text);
      alignToTarget(reader);
      return LayoutFlow::Continue;
  }
  return LayoutFlow::Continue;
}

void applyAlignmentRules(Reader& reader, LineEnd lineEnd) {
  LayoutState& layout = reader.layout;
  PositioningState& positioning = layout.positioning;
  if (positioning.alignMode != AlignMode::AlignToTarget) return;
  const ComposerState& composer = layout.composer;
  const LineStart here = lineStartHere(reader);
  LineStart& target = positioning.target;
  // The line at the space after an opening note label: that label's line start points one
  // byte past the note code.
  if (lineEnd == LineEnd::SpaceAtLimit && layout.notes.noteBreakPending && here.charsRemaining - 1 == target.charsRemaining) {
    ++target.charsRemaining;
  }
  // A line is hidden while it ends before the target. An overrun line ends at its earlier
  // break, which may lie in the token that found the overrun or before it, so where it
  // really ends is compared, the same way for every kind of line end.
  const LineStart& endsAt = lineEnd == LineEnd::Fits || lineEnd == LineEnd::SpaceAtLimit ? here : composer.breakPoint.next;
  const bool atTarget = endsAt.tokenNumber == target.tokenNumber && endsAt.charsRemaining == target.charsRemaining;
  bool hide = endsAt.tokenNumber < target.tokenNumber ||
              (endsAt.tokenNumber == target.tokenNumber && endsAt.charsRemaining > target.charsRemaining);
  if (!hide && positioning.hideLineEndingAtTarget) {
    positioning.hideLineEndingAtTarget = false;
    hide = atTarget;
  }
  if (hide) {
    ++layout.composer.linesToHide;
  } else {
    positioning.alignMode = AlignMode::Normal;
  }
}

LayoutFlow countDecision(Reader& reader) {
  LayoutState& layout = reader.layout;
  PositioningState& positioning = layout.positioning;
  ComposerState& composer = layout.composer;
  const LineStart& next = composer.breakPoint.next;
  const bool reached = positioning.endOfBook || next.tokenNumber > positioning.target.tokenNumber ||
                       (next.tokenNumber == positioning.target.tokenNumber &&
                        next.charsRemaining <= positioning.target.charsRemaining);
  if (!reached) return LayoutFlow::Continue;
  positioning.alignMode = AlignMode::Normal;
  const std::uint16_t counted = composer.linesComposed;
  if (counted >= screenRows) {
    positioning.pageBackActive = false;
    positioning.seekMode = SeekMode::Idle;
    const auto linesToHide = static_cast<std::uint16_t>(counted - screenRows);
    if (choosePageBackMoment(reader, linesToHide)) return LayoutFlow::Restart;
    composer.linesToHide = linesToHide;
    seekCheckpoint(reader, positioning.checkpointInUse, true);
    layout.screen.rowsOnScreen = 0;
  } else if (positioning.checkpointInUse > 1) {
    --positioning.checkpointInUse;
    seekCheckpoint(reader, positioning.checkpointInUse, true);
  } else {
    positioning.pageBackActive = false;
    seekCheckpoint(reader, 1, true);
    positioning.seekMode = SeekMode::Idle;
    composer.linesToHide = 0;
    layout.screen.rowsOnScreen = 0;
  }
  return LayoutFlow::Restart;
}

LayoutFlow endOfBookReached(Reader& reader) {
  LayoutState& layout = reader.layout;
  PositioningState& positioning = layout.positioning;
  const ComposerState& composer = layout.composer;
  // A last line that has run past the width ends at its break, and its carried rest becomes
  // one more line.
  const bool carries = composer.writePos > composer.textLimit;
  if (positioning.alignMode == AlignMode::CountToTarget) {
    // The carried line counts unless it is the target itself, the line after the count.
    const bool carriedLineCounts = carries && isAfter(positioning.target, composer.breakPoint.next);
    positioning.endOfBook = true;
    layout.composer.linesComposed = static_cast<std::uint16_t>(composer.linesComposed + (carriedLineCounts ? 2 : 1));
    return countDecision(reader);
  }
  // The end is marked only for the book's very last line: a command run when the line before
  // it fills the screen still moves on to show it.
  if (carries) {
    const LayoutFlow flow = endLine(reader);
    if (flow != LayoutFlow::Continue) return flow;
  }
  positioning.endOfBook = true;
  const LayoutFlow flow = endLine(reader);
  if (flow != LayoutFlow::Continue) return flow;
  if (reader.commands.readerMode != ReaderMode::AutoScroll) blankRemainingRows(reader);
  while (!layout.relayoutRequested) {
    if (reader.upper.runCommand(reader) == CommandLoopResult::Exit) return LayoutFlow::Exit;
  }
  return LayoutFlow::Restart;
}

}  // namespace txr
