// The two first items are menu rows; the third is the name field, edited while it is chosen.
#include "copy/file_exists_dialog.h"

#include <array>
#include <string_view>

#include "commands/dialogs.h"
#include "commands/input.h"
#include "copy/name_field.h"
#include "core/reader.h"
#include "platform/bios_keys.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

// Asks what to do about a copy file that already exists, after working out a free name to offer.
// The proposal and its edits go straight into the reader's copy file name, while the name on entry
// is held aside and put back on Escape or when the file is to be overwritten or appended to. A
// move repaints the old item before the new one, so that the text cursor ends up shown only on the
// name field.
constexpr std::uint16_t boxWidth = 40;
constexpr std::uint16_t nameRow = 4;
constexpr std::uint16_t nameColumn = 17;
constexpr std::uint16_t itemColumn = 3;
constexpr std::uint16_t itemCells = 23;
constexpr unsigned itemCount = 3;
constexpr unsigned newNameItem = 2;

void showItem(Reader& reader, unsigned item, bool selected, std::uint8_t cursor) {
  if (item == newNameItem) {
    showFileName(reader, nameRow, nameColumn, selected ? dialog_attributes::Highlight : dialog_attributes::ListRow);
    if (selected) {
      showFileNameCursor(reader, nameRow, nameColumn, cursor);
    } else {
      hideCursor(reader.platform.video);
    }
  } else {
    setItemAttributes(reader, item, itemColumn, itemCells, selected ? dialog_attributes::Highlight : dialog_attributes::Box);
  }
}

void drawDialog(Reader& reader) {
  saveRegion(reader, 1, 1, 5, boxWidth);
  drawTopBorder(reader, 1, 1, boxWidth);
  drawTextRow(reader, boxWidth, "Overwrite existing file");
  drawTextRow(reader, "Append to existing file");
  drawTextRow(reader, "Use new file:");
  showFileName(reader, nameRow, nameColumn, dialog_attributes::ListRow);
  drawBottomBorder(reader);
  showItem(reader, 0, true, 0);
  // Showing item 0 does not touch the text cursor, so it is hidden here.
  hideCursor(reader.platform.video);
}

}  // namespace

void proposeFreeName(CopyFileName& name, FileSystem& files) {
  char& last = name.back();
  while (true) {
    auto code = static_cast<unsigned char>(last);
    // After 9 (0x39) the count skips 0x3A to 0x40 and goes on at A.
    ++code;
    while (code >= 0x3A && code <= 0x40) ++code;
    // When no name up to Z is free, the last one tried stays; createNew then finds it existing and
    // this dialog comes up again.
    if (code > 'Z') return;
    last = static_cast<char>(code);
    // Any failed query counts as a free name.
    if (!files.attributes(dosFileName(name).view()).ok()) return;
  }
}

std::optional<FileExistsChoice> fileExistsDialog(Reader& reader) {
  const CopyFileName named = reader.copy.copyFileName;
  proposeFreeName(reader.copy.copyFileName, reader.platform.files);
  drawDialog(reader);
  unsigned item = 0;
  std::uint8_t cursor = 0;
  while (true) {
    const KeyEvent key = readKey(reader);
    if (inputEnded(reader)) return std::nullopt;
    if (closesFieldDialog(reader, key)) {
      if (key.scanCode == keys::escape.scanCode || item != newNameItem) reader.copy.copyFileName = named;
      if (key.scanCode == keys::escape.scanCode) return std::nullopt;
      // The item numbers must stay equal to the enum's values.
      return static_cast<FileExistsChoice>(item);
    }
    if (key.scanCode == keys::up.scanCode || key.scanCode == keys::down.scanCode) {
      showItem(reader, item, false, cursor);
      // Up from the first item wraps to the name field: (0 + 2) % 3 = 2.
      item = (item + (key.scanCode == keys::down.scanCode ? 1 : itemCount - 1)) % itemCount;
      showItem(reader, item, true, cursor);
    } else if (item == newNameItem && editFileName(reader.copy.copyFileName, cursor, key)) {
      showItem(reader, item, true, cursor);
    } else {
      beep(reader);
    }
  }
}

}  // namespace txr
