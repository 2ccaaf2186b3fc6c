// Every dialog saves the rectangle it covers and writes it back when it closes, so the text
// underneath is never composed again for a dialog.
#include "commands/dialogs.h"

#include <algorithm>

#include "commands/input.h"
#include "core/reader.h"
#include "layout/screen_model.h"

namespace txr {
namespace {

// Draws boxes and text straight into the screen's character cells and puts back what they covered.
// A box is made in a fixed order: save the region, draw the top border, which sets the row, column
// and width, then text rows and the bottom border, each moving one row down, and at last restore.
// All of this shares one dialog state with one row buffer and one save area, so a second save
// replaces the first. Cells are two bytes, character then attribute, counted from the draw page:
// row 2, column 5 lies 2 * `rowBytes` + 10 past it.
std::uint32_t cellOffset(const Reader& reader, unsigned row, unsigned column) {
  return reader.layout.screen.drawPage + row * rowBytes + column * 2;
}

// Keeps the cell's attribute in the high byte: 0x5341 given 0x42 becomes 0x5342.
void setCharacter(ScreenCell& cell, std::uint8_t character) {
  cell = static_cast<ScreenCell>((cell & 0xFF00) | character);
}

void borderRow(Reader& reader, std::uint16_t width, std::uint8_t left, std::uint8_t right) {
  DialogState& dialog = reader.dialogs;
  width = std::min<std::uint16_t>(width, static_cast<std::uint16_t>(dialog.rowBuffer.size()));
  for (std::uint16_t i = 0; i < width; ++i) {
    const std::uint8_t c = i == 0 ? left : i + 1 == width ? right : frame::Horizontal;
    dialog.rowBuffer[i] = makeCell(c, dialog_attributes::Box);
  }
  writeDialogRow(reader, width);
}

}  // namespace

void saveRegion(Reader& reader, std::uint16_t row, std::uint16_t column, std::uint16_t height, std::uint16_t width) {
  DialogState& dialog = reader.dialogs;
  // Cuts the width at the right edge, so column 70 and width 20 save 10 cells; a column of 80 or
  // more saves none.
  width = std::min<std::uint16_t>(width, static_cast<std::uint16_t>(screenColumns - std::min<unsigned>(column, 80)));
  // Limits the rows to what the save area holds; the 1 avoids dividing by a width of 0.
  height = std::min<std::uint16_t>(height, static_cast<std::uint16_t>(saveAreaCells / std::max<unsigned>(width, 1)));
  // The clipped sizes are the ones kept, so a restore writes exactly the cells that were read.
  dialog.savedRow = row;
  dialog.savedColumn = column;
  dialog.savedHeight = height;
  dialog.savedWidth = width;
  dialog.regionSaved = true;
  const auto& memory = reader.platform.video.textMemory;
  for (unsigned r = 0; r < height; ++r) {
    for (unsigned c = 0; c < width; ++c) {
      const std::uint32_t offset = cellOffset(reader, row + r, column + c);
      dialog.saveArea[r * width + c] = static_cast<ScreenCell>(memory[offset] | (memory[offset + 1] << 8));
    }
  }
}

// Works from the last saved sizes without looking at `regionSaved`, so a save must have come
// before. The draw page must also be the one in use at the save, since offsets are worked out
// afresh.
void restoreRegion(Reader& reader) {
  DialogState& dialog = reader.dialogs;
  dialog.regionSaved = false;
  auto& memory = reader.platform.video.textMemory;
  for (unsigned r = 0; r < dialog.savedHeight; ++r) {
    for (unsigned c = 0; c < dialog.savedWidth; ++c) {
      const std::uint32_t offset = cellOffset(reader, dialog.savedRow + r, dialog.savedColumn + c);
      const ScreenCell cell = dialog.saveArea[r * dialog.savedWidth + c];
      memory[offset] = static_cast<std::uint8_t>(cell & 0xFF);
      memory[offset + 1] = static_cast<std::uint8_t>(cell >> 8);
    }
  }
}

// Writes the buffer's first `count` cells at the current dialog row and leaves that row unchanged;
// callers set or advance it.
void writeDialogRow(Reader& reader, std::uint16_t count) {
  const DialogState& dialog = reader.dialogs;
  RowDescriptor descriptor;
  descriptor.fillWidth = count;
  descriptor.row = dialog.dialogRow;
  descriptor.column = dialog.dialogColumn;
  descriptor.cellCount = count;
  descriptor.source = dialog.rowBuffer.data();
  writeRow(reader.platform.video, reader.layout.screen.drawPage, descriptor);
}

void writeNextDialogRow(Reader& reader, std::uint16_t count) {
  ++reader.dialogs.dialogRow;
  writeDialogRow(reader, count);
}

void drawTopBorder(Reader& reader, std::uint16_t row, std::uint16_t column, std::uint16_t width) {
  DialogState& dialog = reader.dialogs;
  dialog.dialogRow = row;
  dialog.dialogColumn = column;
  dialog.topBorderWidth = width;
  borderRow(reader, width, frame::TopLeft, frame::TopRight);
}

// The width is remembered, so later rows of the same box can use the overload without one.
void drawTextRow(Reader& reader, std::uint16_t width, std::string_view text) {
  reader.dialogs.boxWidth = width;
  drawTextRow(reader, text);
}

void drawTextRow(Reader& reader, std::string_view text) {
  DialogState& dialog = reader.dialogs;
  const std::uint16_t width = std::min<std::uint16_t>(dialog.boxWidth, static_cast<std::uint16_t>(dialog.rowBuffer.size()));
  // Two borders and the leading space take 3 cells; below that, `width - 3U` would wrap to a huge
  // length.
  if (width < 3) return;
  ++dialog.dialogRow;
  auto& row = dialog.rowBuffer;
  setCharacter(row[0], frame::Vertical);
  setCharacter(row[1], ' ');
  // A 22-cell box shows at most 19 characters; the rest is cut off.
  const std::size_t length = std::min<std::size_t>(text.size(), width - 3U);
  for (std::size_t i = 0; i < length; ++i) setCharacter(row[2 + i], static_cast<std::uint8_t>(text[i]));
  // Only the padding gets the box colour anew. Borders and text keep the attributes already in the
  // buffer, which lets a coloured cell persist from row to row.
  for (std::size_t i = 2 + length; i + 1 < width; ++i) row[i] = makeCell(' ', dialog_attributes::Box);
  setCharacter(row[width - 1], frame::Vertical);
  writeDialogRow(reader, width);
}

void drawBottomBorder(Reader& reader) {
  ++reader.dialogs.dialogRow;
  // Uses the width given to the top border, so both ends of the box match whatever the text rows
  // used.
  borderRow(reader, reader.dialogs.topBorderWidth, frame::BottomLeft, frame::BottomRight);
}

void setCellAttributes(Reader& reader, std::uint16_t row, std::uint16_t column, std::uint16_t count,
                       std::uint8_t attribute) {
  auto& memory = reader.platform.video.textMemory;
  for (unsigned c = column; c < column + count && c < screenColumns; ++c) {
    // The attribute is the cell's second byte; the character before it stays.
    memory[cellOffset(reader, row, c) + 1] = attribute;
  }
}

void setItemAttributes(Reader& reader, unsigned item, std::uint16_t column, std::uint16_t count, std::uint8_t attribute) {
  // Fits a box whose top border is on row 1: item 0 is on row 2.
  setCellAttributes(reader, static_cast<std::uint16_t>(item + 2), column, count, attribute);
}

void writeScreenText(Reader& reader, std::uint16_t row, std::uint16_t column, std::string_view text,
                     std::uint8_t attribute) {
  auto& memory = reader.platform.video.textMemory;
  for (std::size_t i = 0; i < text.size() && column + i < screenColumns; ++i) {
    const std::uint32_t offset = cellOffset(reader, row, static_cast<unsigned>(column + i));
    memory[offset] = static_cast<std::uint8_t>(text[i]);
    memory[offset + 1] = attribute;
  }
}

void printTwoDigits(Reader& reader, unsigned value, std::uint16_t row, std::uint16_t column, std::uint8_t attribute) {
  // Shows the last two digits with a leading zero: 7 gives 07 and 123 gives 23.
  const char digits[2] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
  writeScreenText(reader, row, column, std::string_view(digits, 2), attribute);
}

namespace {

KeyEvent messageBox(Reader& reader, std::uint16_t row, std::uint16_t column, const PromptText& prompt, bool withBeep) {
  saveRegion(reader, row, column, 3, prompt.width());
  drawTopBorder(reader, row, column, prompt.width());
  drawTextRow(reader, prompt.width(), prompt.text);
  drawBottomBorder(reader);
  if (withBeep) beep(reader);
  // Without waiting, the box stays on the screen and its region stays saved, so taking it down is
  // left to the caller.
  if (reader.dialogs.noWait) return KeyEvent{};
  const KeyEvent event = waitEvent(reader);
  // When input has ended the box is left standing too; otherwise the key that closes it is
  // returned for the caller to act on.
  if (inputEnded(reader)) return event;
  restoreRegion(reader);
  return event;
}

}  // namespace

KeyEvent showMessage(Reader& reader, std::uint16_t row, std::uint16_t column, const PromptText& prompt) {
  return messageBox(reader, row, column, prompt, false);
}

KeyEvent showMessageBeep(Reader& reader, std::uint16_t row, std::uint16_t column, const PromptText& prompt) {
  return messageBox(reader, row, column, prompt, true);
}

}  // namespace txr
