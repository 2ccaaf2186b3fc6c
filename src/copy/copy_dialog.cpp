// The printer line starts selected each time; the device and the file name keep what was
// chosen for the rest of the run.
#include "copy/copy_dialog.h"

#include <algorithm>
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

// Runs a two-line box that settles where the copy goes. The chosen line is held locally, while the
// device and the file name are changed directly in the reader's copy state, so edits to them stay
// even after Escape. The screen under the box is saved before drawing, and the key that closes the
// dialog also puts it back; after any other key both fields are drawn again.
constexpr std::uint16_t boxWidth = 48;
constexpr std::uint16_t fieldColumn = 25;
constexpr std::uint16_t printerRow = 2;
constexpr std::uint16_t fileRow = 3;
// PRN is padded to four characters like the others, because the lookup compares whole fields and a
// step copies a fixed length from the entry.
constexpr std::array<std::string_view, 5> printerDevices{"LPT1", "LPT2", "LPT3", "LPT4", "PRN "};

struct CopyDialog {
  CopyTarget target = CopyTarget::Printer;
  std::uint8_t cursor = 0;
};

std::size_t deviceIndex(const Reader& reader) {
  const std::string_view device(reader.copy.printerDevice.data(), printerDeviceLength);
  const auto found = std::find(printerDevices.begin(), printerDevices.end(), device);
  // A device that is not in the list counts as LPT1.
  return found == printerDevices.end() ? 0 : static_cast<std::size_t>(found - printerDevices.begin());
}

void stepDevice(Reader& reader, bool forward) {
  const std::size_t count = printerDevices.size();
  // Adding count - 1 steps back without going below zero: left from LPT1 is (0 + 4) % 5 = 4, PRN;
  // right from PRN is (4 + 1) % 5 = 0, LPT1.
  const std::size_t next = (deviceIndex(reader) + (forward ? 1 : count - 1)) % count;
  std::copy_n(printerDevices[next].begin(), printerDeviceLength, reader.copy.printerDevice.begin());
}

void showFields(Reader& reader, const CopyDialog& dialog) {
  const bool toFile = dialog.target == CopyTarget::File;
  const std::string_view device(reader.copy.printerDevice.data(), printerDeviceLength);
  writeScreenText(reader, printerRow, fieldColumn, device, toFile ? dialog_attributes::ListRow : dialog_attributes::Highlight);
  showFileName(reader, fileRow, fieldColumn, toFile ? dialog_attributes::Highlight : dialog_attributes::ListRow);
  if (toFile) {
    showFileNameCursor(reader, fileRow, fieldColumn, dialog.cursor);
  } else {
    hideCursor(reader.platform.video);
  }
}

void drawDialog(Reader& reader) {
  saveRegion(reader, 1, 1, 4, boxWidth);
  drawTopBorder(reader, 1, 1, boxWidth);
  drawTextRow(reader, boxWidth, "Copy text to printer:");
  drawTextRow(reader, "Copy text to a file:");
  drawBottomBorder(reader);
}

}  // namespace

std::optional<CopyTarget> copyDialog(Reader& reader) {
  drawDialog(reader);
  CopyDialog dialog;
  showFields(reader, dialog);
  while (true) {
    const KeyEvent key = readKey(reader);
    // The caller asks this again to tell the end of input from Escape, since both give nothing.
    if (inputEnded(reader)) return std::nullopt;
    if (closesFieldDialog(reader, key)) {
      if (key.scanCode == keys::escape.scanCode) return std::nullopt;
      return dialog.target;
    }
    const bool toFile = dialog.target == CopyTarget::File;
    if (key.scanCode == keys::up.scanCode || key.scanCode == keys::down.scanCode) {
      dialog.target = toFile ? CopyTarget::Printer : CopyTarget::File;
    } else if (toFile) {
      if (!editFileName(reader.copy.copyFileName, dialog.cursor, key)) beep(reader);
    } else if (key.scanCode == keys::left.scanCode || key.scanCode == keys::right.scanCode) {
      stepDevice(reader, key.scanCode == keys::right.scanCode);
    } else {
      beep(reader);
    }
    showFields(reader, dialog);
  }
}

}  // namespace txr
