// The menu's items start with their hot letters. The word is chosen with the copy's word
// selection, through the calls up through the layers; it stays highlighted while its label
// is typed.
#include "commands/bookmark_menu.h"

#include <array>
#include <string_view>

#include "commands/bookmark_list.h"
#include "commands/bookmark_picker.h"
#include "commands/dialogs.h"
#include "commands/input.h"
#include "commands/line_editor.h"
#include "core/reader.h"
#include "platform/bios_keys.h"

namespace txr {
namespace {

// Runs the bookmark menu and carries out the chosen item. The menu loop keeps the selected item's
// index, and a choice by Enter or hot letter goes through one function that takes the menu off the
// screen before it starts word selection or the picker. Without bookmarks only the first item is
// drawn, and the keys for the others beep. When input ends, the functions return at once and leave
// the screen as it is.
constexpr std::uint16_t menuWidth = 22;
// The box starts in column 1 and its text two cells further in, after the border and a space.
constexpr std::uint16_t itemColumn = 3;
constexpr std::uint16_t itemCells = 17;  // after the hot letter
constexpr unsigned itemCount = 3;
constexpr std::array<std::string_view, itemCount> items{"Add a new Bookmark", "Modify Bookmarks", "Go to a Bookmark"};
// Hot keys, item texts and the `Item` values share one order, as the selected index is cast
// straight to `Item`.
constexpr std::array<std::uint8_t, itemCount> hotKeys{0x1E, 0x32, 0x22};  // A, M, G
constexpr std::uint16_t fullWidth = 80;
constexpr std::uint16_t labelRow = 3;
constexpr std::string_view labelPrompt = "Please type a few words to identify this bookmark:";
constexpr std::uint8_t bookmarkWordAttribute = 0x53;

enum class Item : std::uint8_t { Add = 0, Modify = 1, GoTo = 2 };

bool hasBookmarks(const Reader& reader) { return reader.config.bookmarks.count > 0; }

void showItem(Reader& reader, unsigned item, bool highlighted) {
  setItemAttributes(reader, item, itemColumn, 1,
                    highlighted ? dialog_attributes::HighlightedHotLetter : dialog_attributes::HotLetter);
  setItemAttributes(reader, item, itemColumn + 1, itemCells,
                    highlighted ? dialog_attributes::Highlight : dialog_attributes::Box);
}

void drawMenu(Reader& reader) {
  // Five rows cover both borders and three items, even when only one item is drawn.
  saveRegion(reader, 1, 1, 5, menuWidth);
  drawTopBorder(reader, 1, 1, menuWidth);
  // The hot letter's cell keeps its colour through the text rows, which write characters only.
  auto& hotLetter = reader.dialogs.rowBuffer[itemColumn - 1];
  hotLetter = makeCell(cellCharacter(hotLetter), dialog_attributes::HotLetter);
  const unsigned shown = hasBookmarks(reader) ? itemCount : 1;
  for (unsigned item = 0; item < shown; ++item) drawTextRow(reader, menuWidth, items[item]);
  drawBottomBorder(reader);
  showItem(reader, 0, true);
}

// The label is typed on a full-width row below its prompt; a label the store cannot take
// beeps and adds nothing.
CommandOutcome addBookmarkOnWord(Reader& reader) {
  // The selection tells ended input from other unaccepted ends: the first must reach the caller,
  // the others just return to the reader.
  const SelectionResult word = reader.upper.selectFirstWord(reader, bookmarkWordAttribute, WordRule::Bookmark);
  if (word.end == SelectionEnd::InputEnded) return CommandOutcome::inputEnded();
  if (word.end != SelectionEnd::Accepted) return CommandOutcome::stay();
  saveRegion(reader, 1, 0, 4, fullWidth);
  drawTopBorder(reader, 1, 0, fullWidth);
  drawTextRow(reader, fullWidth, labelPrompt);
  auto& row = reader.dialogs.rowBuffer;
  // The input row is built by hand because `drawTextRow` pads with the box colour, while this
  // field is to be highlighted across its width.
  row.fill(makeCell(' ', dialog_attributes::Highlight));
  row.front() = makeCell(frame::Vertical, dialog_attributes::Box);
  row.back() = makeCell(frame::Vertical, dialog_attributes::Box);
  writeNextDialogRow(reader, fullWidth);
  drawBottomBorder(reader);
  LineEditorState& editor = reader.commands.editor;
  // The label editor's buffer is shared with the picker, so an earlier text is cleared first.
  editor.buffer.fill(' ');
  editor.length = 0;
  const std::optional<std::uint16_t> length = editLine(reader, EditField{labelRow, 1, maxLabelLength}, EditRun::Label);
  if (inputEnded(reader)) return CommandOutcome::inputEnded();
  // The region was saved with the word already highlighted, so it is put back first; removing the
  // highlight earlier would let the restored cells bring it back.
  restoreRegion(reader);
  reader.upper.removeSelectionHighlight(reader);
  // Without a length from the editor nothing is added and nothing beeps.
  if (length && !addBookmark(reader.config.bookmarks, word.record, std::span(editor.buffer).first(*length))) {
    beep(reader);
  }
  return CommandOutcome::stay();
}

// There is a single save area, so the menu is restored before the next box saves its own region
// over it.
CommandOutcome choose(Reader& reader, Item item) {
  restoreRegion(reader);
  switch (item) {
    case Item::Add: return addBookmarkOnWord(reader);
    case Item::Modify: return afterPicker(reader, openBookmarkPicker(reader, PickerMode::Modify));
    case Item::GoTo: break;
  }
  return afterPicker(reader, openBookmarkPicker(reader, PickerMode::GoTo));
}

}  // namespace

CommandOutcome bookmarkCommand(Reader& reader, KeyEvent) {
  drawMenu(reader);
  unsigned selected = 0;
  while (true) {
    const KeyEvent key = readKey(reader);
    if (inputEnded(reader)) return CommandOutcome::inputEnded();
    const std::uint8_t scan = key.scanCode;
    // Modify, go-to and the arrows count only when their items are on the screen; otherwise they
    // fall through to the beep.
    const bool any = hasBookmarks(reader);
    if (scan == keys::escape.scanCode) {
      restoreRegion(reader);
      return CommandOutcome::stay();
    }
    if (scan == keys::enter.scanCode) return choose(reader, static_cast<Item>(selected));
    if (scan == hotKeys[0]) return choose(reader, Item::Add);
    if (any && scan == hotKeys[1]) return choose(reader, Item::Modify);
    if (any && scan == hotKeys[2]) return choose(reader, Item::GoTo);
    if (any && (scan == keys::down.scanCode || scan == keys::up.scanCode)) {
      showItem(reader, selected, false);
      // Adding `itemCount - 1` steps back one with wraparound: up from item 0 gives (0 + 2) % 3 =
      // 2.
      selected = (selected + (scan == keys::down.scanCode ? 1 : itemCount - 1)) % itemCount;
      showItem(reader, selected, true);
    } else {
      beep(reader);
    }
  }
}

}  // namespace txr
