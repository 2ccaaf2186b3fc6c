// The menu always opens on the chapter of the top of the screen. Its chapter field shows the
// edition's title, or "Chapter" and a number for a chapter without one.
#include "commands/goto_menu.h"

#include <optional>
#include <string_view>

#include "commands/bookmark_picker.h"
#include "commands/dialogs.h"
#include "commands/input.h"
#include "commands/position_memory.h"
#include "layout/chapter_index.h"
#include "layout/checkpoint_seek.h"
#include "platform/bios_keys.h"
#include "core/reader.h"

namespace txr {
namespace {

// Runs a small modal menu over the text. goToCommand draws the box once, then loops on events: a
// GoToMenu holds the chosen chapter and the active row, the helpers change it and repaint just the
// rows concerned, and Enter either seeks to the chapter or hands over to the bookmark picker.
// Escape and both Enter paths put the saved rectangle back; ended input leaves the box standing.
constexpr std::uint16_t menuWidth = 39;
constexpr std::uint16_t chapterRow = 2;
constexpr std::uint16_t fieldColumn = 9;
constexpr std::string_view fieldBlanks = "                             ";  // 29 cells
constexpr std::string_view untitledLabel = "Chapter ";
constexpr std::uint16_t bookmarkItem = 1;  // the menu row below the chapter row
constexpr std::uint16_t bookmarkRowColumn = 3;
constexpr std::uint16_t bookmarkRowCells = 35;

struct GoToMenu {
  unsigned chapter = 1;
  bool bookmarkRowSelected = false;
};

void drawChapterField(Reader& reader, const GoToMenu& menu) {
  const std::uint8_t attribute = menu.bookmarkRowSelected ? dialog_attributes::ListRow : dialog_attributes::Highlight;
  // Blanking all 29 cells first keeps the tail of a longer title from showing behind a shorter
  // one.
  writeScreenText(reader, chapterRow, fieldColumn, fieldBlanks, dialog_attributes::Box);
  if (const std::optional<std::string_view> title = chapterTitle(reader, menu.chapter)) {
    writeScreenText(reader, chapterRow, fieldColumn, title->substr(0, fieldBlanks.size()), attribute);
  } else {
    // Only the number takes the row's attribute; the label's 8 cells put it at column 9 + 8 = 17.
    writeScreenText(reader, chapterRow, fieldColumn, untitledLabel, dialog_attributes::Box);
    printTwoDigits(reader, untitledChapterNumber(menu.chapter), chapterRow,
                   static_cast<std::uint16_t>(fieldColumn + untitledLabel.size()), attribute);
  }
}

bool hasBookmarks(const Reader& reader) { return reader.config.bookmarks.count > 0; }

void drawMenu(Reader& reader) {
  saveRegion(reader, 1, 1, 4, menuWidth);
  drawTopBorder(reader, 1, 1, menuWidth);
  drawTextRow(reader, menuWidth, "Go to Chapter ");
  if (hasBookmarks(reader)) {
    // The chapter row again, with "a Bookmark" over its "Chapter " and the fill after it.
    constexpr std::string_view bookmarkWords = "a Bookmark";
    auto& row = reader.dialogs.rowBuffer;
    // The buffer is indexed from the box's left edge: with dialogColumn 1, the words start at cell
    // 9 - 1 = 8. The mask keeps each cell's attribute in the high byte.
    const unsigned first = fieldColumn - reader.dialogs.dialogColumn;
    for (std::size_t i = 0; i < bookmarkWords.size(); ++i) {
      row[first + i] = static_cast<ScreenCell>((row[first + i] & 0xFF00) | static_cast<std::uint8_t>(bookmarkWords[i]));
    }
    writeNextDialogRow(reader, menuWidth);
  }
  drawBottomBorder(reader);
}

// The chapter row's keys; false for a key that is not one of them.
bool stepChapter(GoToMenu& menu, std::uint8_t scanCode, unsigned lastChapter) {
  switch (scanCode) {
    // Left and Right wrap: with 12 chapters, Left on 1 gives 12 and Right on 12 gives 1.
    case keys::left.scanCode: menu.chapter = menu.chapter == 1 ? lastChapter : menu.chapter - 1; return true;
    case keys::right.scanCode: menu.chapter = menu.chapter == lastChapter ? 1 : menu.chapter + 1; return true;
    case keys::home.scanCode: menu.chapter = 1; return true;
    case keys::end.scanCode: menu.chapter = lastChapter; return true;
    default: return false;
  }
}

// With two rows, Up and Down are the same toggle. The flag flips before the redraw because
// drawChapterField picks its attribute from it; the bookmark row's text stays and just its
// attributes change.
void selectOtherRow(Reader& reader, GoToMenu& menu) {
  menu.bookmarkRowSelected = !menu.bookmarkRowSelected;
  drawChapterField(reader, menu);
  setItemAttributes(reader, bookmarkItem, bookmarkRowColumn, bookmarkRowCells,
                    menu.bookmarkRowSelected ? dialog_attributes::Highlight : dialog_attributes::Box);
}

CommandOutcome goToChapter(Reader& reader, unsigned chapter) {
  // Remembered before the seek, while the layout still stands at the place being left.
  rememberPosition(reader);
  seekCheckpoint(reader, chapterBoundary(reader, chapter), true);
  reader.layout.screen.rowsOnScreen = 0;
  restoreRegion(reader);
  return CommandOutcome::resume();
}

}  // namespace

CommandOutcome goToCommand(Reader& reader, KeyEvent) {
  drawMenu(reader);
  const unsigned lastChapter = reader.edition.chapterCount;
  GoToMenu menu{chapterAt(reader, reader.layout.screen.lineStarts[0]), false};
  drawChapterField(reader, menu);
  while (true) {
    const KeyEvent key = waitEvent(reader);
    if (inputEnded(reader)) return CommandOutcome::inputEnded();
    if (key.scanCode == keys::escape.scanCode) {
      restoreRegion(reader);
      return CommandOutcome::stay();
    }
    // Without bookmarks both arrows fall through to the beep, as Left, Right, Home and End do
    // while the bookmark row is selected.
    if ((key.scanCode == keys::down.scanCode || key.scanCode == keys::up.scanCode) && hasBookmarks(reader)) {
      selectOtherRow(reader, menu);
    } else if (key.scanCode == keys::enter.scanCode) {
      if (!menu.bookmarkRowSelected) return goToChapter(reader, menu.chapter);
      // Dialogs share one saved rectangle, so the menu gives it back before the picker opens.
      restoreRegion(reader);
      return afterPicker(reader, openBookmarkPicker(reader, PickerMode::GoTo));
    } else if (!menu.bookmarkRowSelected && stepChapter(menu, key.scanCode, lastChapter)) {
      drawChapterField(reader, menu);
    } else {
      beep(reader);
    }
  }
}

}  // namespace txr
