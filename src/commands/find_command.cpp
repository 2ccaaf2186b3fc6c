// An occurrence is shown by the layout's own positioning: it composes silently from a
// checkpoint up to the line before the display start and highlights the found token. When
// nothing is found the screen before the command comes back, and the key that closed the
// message runs once it is complete.
#include "commands/find_command.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "commands/input.h"
#include "commands/line_editor.h"
#include "commands/position_memory.h"
#include "commands/word_search.h"
#include "layout/checkpoint_seek.h"
#include "core/reader.h"

namespace txr {
namespace {

constexpr std::string_view findPrompt = "Find:";
constexpr std::string_view findHintFirst = "[Type a word to be found, then press ENTER to search from the beginning of";
constexpr std::string_view findHintSecond = "the book, or DOWN ARROW to search forward from the current position.]";
constexpr std::uint16_t findBoxWidth = 78;
constexpr std::uint16_t findFieldCells = 68;

std::optional<std::uint16_t> askForWord(Reader& reader) {
  saveRegion(reader, 1, 1, 5, findBoxWidth);
  drawTopBorder(reader, 1, 1, findBoxWidth);
  drawTextRow(reader, findBoxWidth, findPrompt);
  writeScreenText(reader, findField.row, findField.column, std::string(findFieldCells, ' '), dialog_attributes::Highlight);
  drawTextRow(reader, findHintFirst);
  drawTextRow(reader, findHintSecond);
  drawBottomBorder(reader);
  const std::optional<std::uint16_t> length = editFindField(reader);
  if (!inputEnded(reader)) restoreRegion(reader);
  return length;
}

std::span<std::uint8_t> findText(Reader& reader, std::uint16_t length) {
  return std::span<std::uint8_t>(reader.commands.editor.buffer).first(length);
}

void changeCase(std::span<std::uint8_t> text, char first, char last, int step) {
  for (std::uint8_t& c : text) {
    if (c >= first && c <= last) c = static_cast<std::uint8_t>(c + step);
  }
}

std::uint32_t endCodeToken(Reader& reader) {
  FindState& find = reader.commands.find;
  if (find.endCodeToken == 0) {
    find.endCodeToken = endCodeTokenNumber(reader.book, findEndMarker(reader.book, find.endMarkerOnce));
  }
  return find.endCodeToken;
}

// The layout composes silently from the checkpoint, shows the screen from the line after
// the one that holds the display start, and highlights the token.
void showOccurrence(Reader& reader, std::uint32_t token, const OccurrenceLayout& at) {
  PositioningState& positioning = reader.layout.positioning;
  positioning.highlightToken = token;
  positioning.target = LineStart{at.displayStart, 0, seekFormatState};
  positioning.checkpointInUse = at.checkpoint;
  seekCheckpoint(reader, at.checkpoint, true);
  positioning.seekMode = SeekMode::AwaitLineAtToken;
  reader.layout.composer.linesToHide = hideUntilTarget;
  reader.layout.screen.rowsOnScreen = 0;
}

// Scans on from the cursor for an occurrence after token `after`; one on the help page or
// before the search start is passed over. Meeting the end of the book is kept for find again.
bool showNextOccurrence(Reader& reader, std::uint32_t tokenNumber, std::uint32_t after) {
  FindState& find = reader.commands.find;
  const std::uint32_t end = endCodeToken(reader);
  while (const auto token = scanForMatch(reader.cursor, reader.book, find.matches, end, tokenNumber)) {
    if (*token <= after) continue;
    find.lastFound = *token;
    if (const auto at = layoutForOccurrence(reader.book.checkpoints, *token, reader.commands.editor.searchStart)) {
      showOccurrence(reader, *token, *at);
      return true;
    }
  }
  find.endReached = true;
  return false;
}

// The word list as typed, then in capitals; the typed text comes back when neither matched.
bool matchTypedWord(Reader& reader, std::span<std::uint8_t> text) {
  FindState& find = reader.commands.find;
  find.matches = matchWordList(reader.book, text);
  if (find.matches.count > 0) return true;
  std::array<std::uint8_t, editBufferBytes> typed{};
  std::copy(text.begin(), text.end(), typed.begin());
  changeCase(text, 'a', 'z', -0x20);
  find.matches = matchWordList(reader.book, text);
  if (find.matches.count > 0) return true;
  std::copy_n(typed.begin(), text.size(), text.begin());
  return false;
}

bool searchFromStart(Reader& reader, std::span<std::uint8_t> text) {
  FindState& find = reader.commands.find;
  find.endReached = false;
  find.lastFound = 0;
  if (!matchTypedWord(reader, text)) return false;
  seekDecoderToCheckpoint(reader.cursor, reader.book, 0);
  return showNextOccurrence(reader, reader.book.checkpoints.tokens[0], 0);
}

bool searchOn(Reader& reader) {
  FindState& find = reader.commands.find;
  if (find.matches.count == 0 || find.endReached) return false;
  const int checkpoint = std::max(findCheckpoint(reader.book.checkpoints, find.lastFound, 0), 0);
  seekDecoderToCheckpoint(reader.cursor, reader.book, static_cast<unsigned>(checkpoint));
  return showNextOccurrence(reader, reader.book.checkpoints.tokens[checkpoint], find.lastFound);
}

CommandOutcome occurrenceShown(Reader& reader) {
  reader.commands.pendingCommand = 0;
  return CommandOutcome::resume();
}

// The screen before the search comes back; the key that closed the message then runs as a
// command, unless it was Escape or a right click.
CommandOutcome failureEnding(Reader& reader, KeyEvent closingKey) {
  // The input has ended for good with the message up: the run ends with it on the screen.
  if (inputEnded(reader)) return CommandOutcome::inputEnded();
  const PositionMemory& memory = reader.commands.positions;
  loadPosition(reader, memory.slots[memory.previous]);
  reader.commands.pendingCommand = closingKey.scanCode;
  return redisplayAtTop(reader);
}

}  // namespace

CommandOutcome findWord(Reader& reader, KeyEvent) {
  const std::optional<std::uint16_t> length = askForWord(reader);
  if (inputEnded(reader)) return CommandOutcome::inputEnded();
  if (!length || *length == 0) return CommandOutcome::stay();
  const std::span<std::uint8_t> text = findText(reader, *length);
  changeCase(text, 'A', 'Z', 0x20);
  rememberPosition(reader);
  if (searchFromStart(reader, text)) return occurrenceShown(reader);
  return failureEnding(reader, showMessageBeep(reader, 1, 1, notFoundMessage));
}

CommandOutcome findAgain(Reader& reader, KeyEvent) {
  rememberPosition(reader);
  if (searchOn(reader)) return occurrenceShown(reader);
  return failureEnding(reader, showMessage(reader, 1, 1, noFurtherMessage));
}

}  // namespace txr
