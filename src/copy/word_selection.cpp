// The selection works on the text under any prompt: while the copy command's prompt stands,
// the cells it covers are read and highlighted in the region kept under it, which the first
// key puts back. A screen without a word is searched once, then the selection gives up.
#include "copy/word_selection.h"

#include <optional>

#include "commands/dialogs.h"
#include "commands/input.h"
#include "copy/word_finder.h"
#include "core/reader.h"
#include "layout/screen_model.h"
#include "platform/bios_keys.h"

namespace txr {
namespace {

constexpr std::uint8_t lineCharacter = 0xC4;
constexpr std::uint8_t ruleAttribute = attributes::Italics;

// The cell the selection sees at a place: on the screen, or under the prompt that covers it.
struct CellPlace {
  std::uint8_t* character;
  std::uint8_t* attribute;
};

CellPlace cellPlace(Reader& reader, unsigned row, unsigned column) {
  DialogState& dialog = reader.dialogs;
  if (reader.copy.promptShown && row >= dialog.savedRow && row < dialog.savedRow + dialog.savedHeight &&
      column >= dialog.savedColumn && column < dialog.savedColumn + dialog.savedWidth) {
    auto* cell = reinterpret_cast<std::uint8_t*>(
        &dialog.saveArea[(row - dialog.savedRow) * dialog.savedWidth + (column - dialog.savedColumn)]);
    return CellPlace{cell, cell + 1};
  }
  std::uint8_t* cell = &reader.platform.video.textMemory[reader.layout.screen.drawPage + row * rowBytes + column * 2];
  return CellPlace{cell, cell + 1};
}

TextRow textRow(Reader& reader, unsigned row) {
  const WordCursor& cursor = reader.copy.cursor;
  TextRow text;
  text.left = static_cast<std::uint16_t>(reader.layout.composer.textStart);
  text.end = cursor.endColumn;
  text.rule = cursor.rule;
  for (unsigned column = 0; column < screenColumns; ++column) {
    const CellPlace place = cellPlace(reader, row, column);
    text.cells[column] = makeCell(*place.character, *place.attribute);
  }
  return text;
}

void highlight(Reader& reader, unsigned row, WordSpan word) {
  WordCursor& cursor = reader.copy.cursor;
  HighlightSave& save = reader.copy.highlight;
  cursor.cursorRow = static_cast<std::uint16_t>(row);
  cursor.wordStart = word.start;
  cursor.wordEnd = word.end;
  save.row = static_cast<std::uint16_t>(row);
  save.column = word.start;
  save.cellCount = static_cast<std::uint16_t>(word.end - word.start);
  save.rule = save.cellCount >= 3 && *cellPlace(reader, row, word.start).character == lineCharacter &&
              *cellPlace(reader, row, word.start + 2U).character == lineCharacter;
  for (unsigned i = 0; i < save.cellCount; ++i) {
    std::uint8_t* attribute = cellPlace(reader, row, word.start + i).attribute;
    save.attributes[i] = *attribute;
    *attribute = cursor.highlightAttribute;
  }
}

// Writes the attributes back; a save already removed (or never made) changes nothing.
void removeHighlight(Reader& reader, HighlightSave& save) {
  for (unsigned i = 0; i < save.cellCount; ++i) {
    *cellPlace(reader, save.row, save.column + i).attribute = save.rule ? ruleAttribute : save.attributes[i];
  }
  save.cellCount = 0;
  save.rule = false;
}

unsigned rowAfter(unsigned row, int step) { return (row + screenRows + static_cast<unsigned>(step)) % screenRows; }

// From the cursor row on, a row with a word near the goal column; every row is tried once.
bool highlightNearGoal(Reader& reader, int step) {
  const WordCursor& cursor = reader.copy.cursor;
  unsigned row = cursor.cursorRow;
  for (unsigned tried = 0; tried < screenRows; ++tried) {
    if (const auto word = wordNear(textRow(reader, row), cursor.goalColumn)) {
      highlight(reader, row, *word);
      return true;
    }
    row = rowAfter(row, step);
  }
  return false;
}

void moveVertically(Reader& reader, int step) {
  WordCursor& cursor = reader.copy.cursor;
  const std::uint16_t from = cursor.cursorRow;
  cursor.cursorRow = static_cast<std::uint16_t>(rowAfter(from, step));
  // The word left always comes round again on its own row.
  if (!highlightNearGoal(reader, step)) cursor.cursorRow = from;
}

// Left takes the word before, else the last word of a row above; Right the word after, else
// the first word of a row below. The goal column follows the word.
void moveAlongText(Reader& reader, int step) {
  WordCursor& cursor = reader.copy.cursor;
  unsigned row = cursor.cursorRow;
  std::optional<WordSpan> word = step < 0 ? lastWordBefore(textRow(reader, row), cursor.wordStart)
                                          : firstWordFrom(textRow(reader, row), cursor.wordEnd);
  for (unsigned tried = 0; !word && tried < screenRows; ++tried) {
    row = rowAfter(row, step);
    const TextRow text = textRow(reader, row);
    word = step < 0 ? lastWordBefore(text, text.end) : firstWordFrom(text, text.left);
  }
  if (!word) return;
  highlight(reader, row, *word);
  cursor.goalColumn = word->start;
}

SelectionRecord acceptedRecord(const Reader& reader) {
  const WordCursor& cursor = reader.copy.cursor;
  const int left = reader.layout.composer.textStart;
  const std::uint16_t column = cursor.phase == SelectionPhase::FirstWord ? cursor.wordStart : cursor.wordEnd;
  SelectionRecord record;
  record.lineStart = reader.layout.screen.lineStarts[cursor.cursorRow];
  record.notesMode = reader.settings.notesMode;
  record.leftMargin = reader.settings.leftMargin;
  record.rightMargin = reader.settings.rightMargin;
  record.column = static_cast<std::uint8_t>(column - left);
  return record;
}

void removePrompt(Reader& reader) {
  if (!reader.copy.promptShown) return;
  reader.copy.promptShown = false;
  restoreRegion(reader);
}

SelectionResult cancel(Reader& reader) {
  WordCursor& cursor = reader.copy.cursor;
  removeSelectionHighlight(reader);
  if (cursor.phase == SelectionPhase::FinalWord && !cursor.pageMoved) {
    removeHighlight(reader, reader.copy.firstHighlight);
    cursor.phase = SelectionPhase::FirstWord;
  }
  cursor.pageMoved = false;
  return SelectionResult{SelectionEnd::Cancelled, {}};
}

SelectionResult keyLoop(Reader& reader) {
  WordCursor& cursor = reader.copy.cursor;
  while (true) {
    const KeyEvent key = waitEvent(reader);
    if (inputEnded(reader)) return SelectionResult{SelectionEnd::InputEnded, {}};
    removePrompt(reader);
    switch (key.scanCode) {
      case keys::up.scanCode:
      case keys::down.scanCode:
        removeSelectionHighlight(reader);
        moveVertically(reader, key.scanCode == keys::up.scanCode ? -1 : 1);
        break;
      case keys::left.scanCode:
      case keys::right.scanCode:
        removeSelectionHighlight(reader);
        moveAlongText(reader, key.scanCode == keys::left.scanCode ? -1 : 1);
        break;
      case keys::enter.scanCode:
        return SelectionResult{SelectionEnd::Accepted, acceptedRecord(reader)};
      case keys::escape.scanCode:
        return cancel(reader);
      case keys::pageDown.scanCode:
        if (cursor.phase == SelectionPhase::FinalWord && reader.copy.selectionPageCount < maxSelectionPages) {
          ++reader.copy.selectionPageCount;
          return SelectionResult{SelectionEnd::NextPage, {}};
        }
        beep(reader);
        break;
      default:
        beep(reader);
        break;
    }
  }
}

// Without a word anywhere on the screen the selection ends as cancelled, with a beep.
SelectionResult startSelection(Reader& reader) {
  // What the selection highlighted before has been removed, or lies on a page that is no
  // longer shown.
  reader.copy.highlight.cellCount = 0;
  if (highlightNearGoal(reader, 1)) return keyLoop(reader);
  removePrompt(reader);
  beep(reader);
  return cancel(reader);
}

}  // namespace

SelectionResult selectFirstWord(Reader& reader, std::uint8_t highlightAttribute, WordRule rule) {
  WordCursor& cursor = reader.copy.cursor;
  const ComposerState& composer = reader.layout.composer;
  cursor.cursorRow = 0;
  cursor.goalColumn = static_cast<std::uint16_t>(composer.textStart);
  cursor.endColumn = static_cast<std::uint16_t>(composer.textStart + composer.textWidth);
  cursor.phase = SelectionPhase::FirstWord;
  cursor.highlightAttribute = highlightAttribute;
  cursor.rule = rule;
  cursor.pageMoved = false;
  return startSelection(reader);
}

SelectionResult selectFinalWord(Reader& reader, std::uint8_t highlightAttribute) {
  WordCursor& cursor = reader.copy.cursor;
  if (cursor.phase == SelectionPhase::FirstWord) {
    reader.copy.firstHighlight = reader.copy.highlight;
    cursor.phase = SelectionPhase::FinalWord;
  }
  cursor.highlightAttribute = highlightAttribute;
  return startSelection(reader);
}

void removeSelectionHighlight(Reader& reader) { removeHighlight(reader, reader.copy.highlight); }

void leaveFinalWordSelection(Reader& reader) {
  WordCursor& cursor = reader.copy.cursor;
  removeSelectionHighlight(reader);
  if (!cursor.pageMoved) removeHighlight(reader, reader.copy.firstHighlight);
  cursor.phase = SelectionPhase::FirstWord;
  cursor.pageMoved = false;
}

}  // namespace txr
