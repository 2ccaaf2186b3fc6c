// The new margins take effect only after Enter; the screen is then composed again from the
// same top word with the new width.
#include "settings/margins_dialog.h"

#include "commands/dialogs.h"
#include "commands/input.h"
#include "commands/position_memory.h"
#include "core/reader.h"
#include "layout/margins.h"
#include "platform/bios_keys.h"

namespace txr {
namespace {

// Lets the user edit a copy of both margins in a box and hands it back on Enter. Each key changes
// either the chosen field or its value in the copy, and the value is then drawn again.
// marginsCommand passes an accepted copy to applyMargins before it asks for the redisplay, which
// needs the new width.
constexpr std::uint16_t valueColumn = 26;

void showValue(Reader& reader, const Margins& margins, unsigned field, std::uint8_t attribute) {
  // Field 0 is drawn on row 2, just under the top border in row 1, and field 1 on row 3.
  printTwoDigits(reader, field == 0 ? margins.left : margins.right, static_cast<std::uint16_t>(2 + field), valueColumn,
                 attribute);
}

}  // namespace

std::optional<Margins> editMargins(Reader& reader) {
  Margins working{reader.settings.leftMargin, reader.settings.rightMargin};
  saveRegion(reader, 1, 1, 4, 29);
  drawTopBorder(reader, 1, 1, 29);
  drawTextRow(reader, 29, "Width of left margin :");
  drawTextRow(reader, 29, "Width of right margin:");
  drawBottomBorder(reader);
  showValue(reader, working, 1, dialog_attributes::ListRow);
  showValue(reader, working, 0, dialog_attributes::Highlight);
  unsigned field = 0;
  while (true) {
    const KeyEvent key = readKey(reader);
    if (inputEnded(reader)) return std::nullopt;
    // Bound again for each key, because Up or Down may have changed the field.
    std::uint8_t& value = field == 0 ? working.left : working.right;
    switch (key.scanCode) {
      case keys::up.scanCode:
      case keys::down.scanCode:
        // Takes the highlight off the field being left; the call after the switch puts it on the
        // new one.
        showValue(reader, working, field, dialog_attributes::ListRow);
        field = 1 - field;
        break;
      case keys::left.scanCode:
        // Tested first, since an unsigned byte would wrap from 0 to 255.
        if (value > 0) --value;
        break;
      case keys::right.scanCode:
        if (value < maxMargin) ++value;
        break;
      case keys::home.scanCode:
        value = 0;
        break;
      case keys::end.scanCode:
        value = maxMargin;
        break;
      case keys::enter.scanCode:
        restoreRegion(reader);
        return working;
      case keys::escape.scanCode:
        restoreRegion(reader);
        return std::nullopt;
      default:
        beep(reader);
        break;
    }
    showValue(reader, working, field, dialog_attributes::Highlight);
  }
}

CommandOutcome marginsCommand(Reader& reader, KeyEvent) {
  const std::optional<Margins> margins = editMargins(reader);
  if (!margins) return CommandOutcome::stay();
  applyMargins(reader, margins->left, margins->right);
  return redisplayAtTop(reader);
}

}  // namespace txr
