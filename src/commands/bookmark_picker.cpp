// At most 20 bookmarks are listed at once, on screen rows 3 to 22; the current one moves
// the highlight until it reaches the list's first or last row, and then the list scrolls.
// The box keeps the size it opened with.
#include "commands/bookmark_picker.h"

#include <algorithm>
#include <string_view>

#include "commands/bookmark_list.h"
#include "commands/dialogs.h"
#include "commands/input.h"
#include "commands/line_editor.h"
#include "commands/position_memory.h"
#include "core/reader.h"
#include "layout/margins.h"
#include "platform/bios_keys.h"

namespace txr {
namespace {

// Lists the bookmarks in a full-width box and runs the keys that move through, delete, edit or go
// to them. One `Picker` lives as long as the box is open; each key changes it or the store, and
// the rows affected are then drawn from both. Going to a bookmark closes the box and hands its
// saved position to the layout. How the picker ended is turned into a command outcome in a
// separate step, so the menu and the direct key share it. Callers open it only when there is a
// bookmark.
constexpr unsigned listRows = 20;
constexpr std::uint16_t fullWidth = 80;
// The width less the two border cells; a label of the full 77 characters still leaves one blank.
constexpr std::uint16_t labelCells = 78;
constexpr unsigned firstListScreenRow = 3;
constexpr std::string_view modifyPrompt = "Press D to DELETE the highlighted bookmark, E to EDIT it, or G to GO TO it:";
constexpr std::string_view onlyBookmarkPrompt = "Press ENTER to go to this bookmark:";
constexpr std::string_view choosePrompt = "Use arrow keys to select a bookmark; then press ENTER to go to it:";
constexpr std::string_view editPrompt = "Edit the line; press ENTER when you are happy with it, or Escape to cancel.";
constexpr std::uint8_t deleteScan = 0x20;  // D
constexpr std::uint8_t editScan = 0x12;    // E
constexpr std::uint8_t goToScan = 0x22;    // G

// The fields keep `current` = `firstShown` + `selectedRow` - 1, and whatever changes one must
// restore this: the highlight follows `selectedRow`, while deleting, editing and going use
// `current`.
struct Picker {
  PickerMode mode = PickerMode::GoTo;
  unsigned current = 1;       // bookmark, from 1
  unsigned selectedRow = 1;   // list row, from 1
  unsigned firstShown = 1;
  unsigned rows = 0;          // list rows of the box
};

unsigned bookmarkCount(const Reader& reader) { return reader.config.bookmarks.count; }

// The border comes first because it refills the row buffer with the box colour, which the prompt's
// characters then keep; after a list row the buffer still holds list colours.
void drawTitle(Reader& reader, std::string_view prompt) {
  drawTopBorder(reader, 1, 0, fullWidth);
  drawTextRow(reader, fullWidth, prompt);
}

std::string_view pickerPrompt(const Reader& reader, const Picker& picker) {
  if (picker.mode == PickerMode::Modify) return modifyPrompt;
  return bookmarkCount(reader) == 1 ? onlyBookmarkPrompt : choosePrompt;
}

void drawListRow(Reader& reader, const Picker& picker, unsigned row) {
  auto& cells = reader.dialogs.rowBuffer;
  const std::uint8_t attribute = row == picker.selectedRow ? dialog_attributes::Highlight : dialog_attributes::ListRow;
  cells[0] = makeCell(frame::Vertical, dialog_attributes::Box);
  std::fill(cells.begin() + 1, cells.begin() + 1 + labelCells, makeCell(' ', attribute));
  cells[fullWidth - 1] = makeCell(frame::Vertical, dialog_attributes::Box);
  // Bookmarks count from 1 here and from 0 in the store: with `firstShown` 4, row 3 shows bookmark
  // 6, at store index 5. Rows past the last bookmark, left by deletions, are drawn blank.
  const unsigned bookmark = picker.firstShown + row - 1;
  if (bookmark <= bookmarkCount(reader)) {
    const std::span<const std::uint8_t> label = bookmarkAt(reader.config.bookmarks, bookmark - 1).label;
    for (std::size_t i = 0; i < label.size() && i < labelCells; ++i) cells[1 + i] = makeCell(label[i], attribute);
  }
  // List row 1 is screen row 3, below the border and the prompt.
  reader.dialogs.dialogRow = static_cast<std::uint16_t>(row + firstListScreenRow - 1);
  reader.dialogs.dialogColumn = 0;
  writeDialogRow(reader, fullWidth);
}

void drawList(Reader& reader, const Picker& picker) {
  for (unsigned row = 1; row <= picker.rows; ++row) drawListRow(reader, picker, row);
}

void drawPicker(Reader& reader, const Picker& picker) {
  drawTitle(reader, pickerPrompt(reader, picker));
  drawList(reader, picker);
  // The bottom border advances the row before drawing, so this sets the last list row: with 5
  // rows, 7, and the border lands on 8.
  reader.dialogs.dialogRow = static_cast<std::uint16_t>(picker.rows + firstListScreenRow - 1);
  drawBottomBorder(reader);
}

// Moves the current bookmark; the highlight follows within the list, and past its ends the
// list scrolls to keep the current one on its first or last row.
void moveTo(Reader& reader, Picker& picker, unsigned bookmark) {
  const unsigned oldRow = picker.selectedRow;
  const unsigned oldFirst = picker.firstShown;
  picker.current = bookmark;
  if (bookmark < picker.firstShown) {
    picker.firstShown = bookmark;
  } else if (bookmark >= picker.firstShown + picker.rows) {
    // Puts the bookmark on the last row: with 20 rows, moving from 20 to 21 makes `firstShown` 2,
    // and End with 50 bookmarks makes it 31.
    picker.firstShown = bookmark - picker.rows + 1;
  }
  picker.selectedRow = bookmark - picker.firstShown + 1;
  // Scrolling changes every row's label; otherwise only the rows losing and gaining the highlight
  // need drawing.
  if (picker.firstShown != oldFirst) {
    drawList(reader, picker);
  } else {
    drawListRow(reader, picker, oldRow);
    drawListRow(reader, picker, picker.selectedRow);
  }
}

// False when the last bookmark has gone, and the picker with it.
bool deleteCurrent(Reader& reader, Picker& picker) {
  removeBookmark(reader.config.bookmarks, picker.current - 1);
  const unsigned count = bookmarkCount(reader);
  if (count == 0) return false;
  // Deleting any but the last bookmark leaves the numbers alone, as the next one slides into its
  // place. After the last, the highlight moves up a row; if it was on row 1, the list scrolls back
  // by one instead.
  if (picker.current > count) {
    picker.current = count;
    if (picker.selectedRow > 1) {
      --picker.selectedRow;
    } else {
      picker.firstShown = count;
    }
  }
  // Drawing all the rows also blanks the one that the deletion left empty.
  drawList(reader, picker);
  return true;
}

// The label is edited on its own list row; a longer label the store cannot take beeps.
void editCurrent(Reader& reader, Picker& picker) {
  drawTitle(reader, editPrompt);
  LineEditorState& editor = reader.commands.editor;
  const std::span<const std::uint8_t> label = bookmarkAt(reader.config.bookmarks, picker.current - 1).label;
  editor.buffer.fill(' ');
  // The label is a view into the store, so the editor works on a copy; replacing the label moves
  // store bytes and needs its source elsewhere.
  std::copy(label.begin(), label.end(), editor.buffer.begin());
  editor.length = static_cast<std::uint16_t>(label.size());
  const EditField field{static_cast<std::uint8_t>(picker.selectedRow + firstListScreenRow - 1), 1, maxLabelLength};
  const std::optional<std::uint16_t> length = editLine(reader, field, EditRun::Label);
  if (inputEnded(reader)) return;
  if (length && !replaceLabel(reader.config.bookmarks, picker.current - 1, std::span(editor.buffer).first(*length))) {
    beep(reader);
  }
  // An edit without a result comes here too: the prompt returns and the list shows the stored
  // label again.
  drawTitle(reader, pickerPrompt(reader, picker));
  drawList(reader, picker);
}

// The screen is laid out anew from the bookmark's row, with its margins and notes mode; the
// word is marked once the top row is written.
PickerEnd goToCurrent(Reader& reader, const Picker& picker) {
  restoreRegion(reader);
  // Done before the first line start is overwritten below, while the layout still holds the
  // position being left.
  rememberPosition(reader);
  const BookmarkRecord bookmark = bookmarkAt(reader.config.bookmarks, picker.current - 1);
  reader.layout.screen.lineStarts[0] = bookmark.lineStart;
  reader.settings.notesMode = bookmark.notesMode;
  reader.layout.wordMark = WordMark{true, bookmark.column};
  applyMargins(reader, bookmark.leftMargin, bookmark.rightMargin);
  return PickerEnd::WentToBookmark;
}

bool isMove(std::uint8_t scanCode) {
  return scanCode == keys::up.scanCode || scanCode == keys::down.scanCode || scanCode == keys::home.scanCode ||
         scanCode == keys::end.scanCode;
}

void move(Reader& reader, Picker& picker, std::uint8_t scanCode) {
  const unsigned count = bookmarkCount(reader);
  // At either end of the list the arrow does nothing and does not beep.
  if (scanCode == keys::up.scanCode && picker.current > 1) moveTo(reader, picker, picker.current - 1);
  if (scanCode == keys::down.scanCode && picker.current < count) moveTo(reader, picker, picker.current + 1);
  if (scanCode == keys::home.scanCode) moveTo(reader, picker, 1);
  if (scanCode == keys::end.scanCode) moveTo(reader, picker, count);
}

}  // namespace

PickerEnd openBookmarkPicker(Reader& reader, PickerMode mode) {
  Picker picker;
  picker.mode = mode;
  // The row count is fixed here and deletions do not lower it, so the box still covers exactly
  // what was saved.
  picker.rows = std::min(bookmarkCount(reader), listRows);
  // Three more rows than the list: top border, prompt and bottom border.
  saveRegion(reader, 1, 0, static_cast<std::uint16_t>(3 + picker.rows), fullWidth);
  drawPicker(reader, picker);
  const bool modifying = mode == PickerMode::Modify;
  while (true) {
    const KeyEvent key = waitEvent(reader);
    if (inputEnded(reader)) return PickerEnd::InputEnded;
    const std::uint8_t scan = key.scanCode;
    // Enter closes the box when modifying, where G does the going; in the other mode Enter goes to
    // the bookmark.
    if (scan == keys::escape.scanCode || (modifying && scan == keys::enter.scanCode)) {
      restoreRegion(reader);
      return PickerEnd::Closed;
    }
    // With a single bookmark the movement keys fall through to the beep.
    if (isMove(scan) && bookmarkCount(reader) > 1) {
      move(reader, picker, scan);
    } else if (modifying && (scan == deleteScan || scan == keys::del.scanCode)) {
      // With no bookmarks left there is nothing to highlight, so the box closes by itself.
      if (!deleteCurrent(reader, picker)) {
        restoreRegion(reader);
        return PickerEnd::Closed;
      }
    } else if (modifying && scan == editScan) {
      editCurrent(reader, picker);
      // `editCurrent` returns nothing, so ended input is tested again here before another key is
      // awaited.
      if (inputEnded(reader)) return PickerEnd::InputEnded;
    } else if (scan == (modifying ? goToScan : keys::enter.scanCode)) {
      return goToCurrent(reader, picker);
    } else {
      beep(reader);
    }
  }
}

CommandOutcome afterPicker(Reader& reader, PickerEnd end) {
  switch (end) {
    case PickerEnd::WentToBookmark: return redisplayAtTop(reader);
    case PickerEnd::InputEnded: return CommandOutcome::inputEnded();
    case PickerEnd::Closed: break;
  }
  return CommandOutcome::stay();
}

CommandOutcome goToBookmarkCommand(Reader& reader, KeyEvent) {
  if (bookmarkCount(reader) == 0) {
    beep(reader);
    return CommandOutcome::stay();
  }
  return afterPicker(reader, openBookmarkPicker(reader, PickerMode::GoTo));
}

}  // namespace txr
