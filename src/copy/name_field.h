// The copy file name's field, edited in place: the name part's 18 places (a drive and a
// folder path may be typed there), the dot, and the extension's three, each part padded
// with blanks. The copy dialog's file line and the exists dialog's new name use it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/copy_state.h"
#include "platform/input_devices.h"

namespace txr {

struct Reader;

using CopyFileName = std::array<char, copyFileNameLength>;

// The name the field gives a file: each part without its padding, the dot only before an
// extension; empty without a name part.
struct DosFileName {
  std::array<char, copyFileNameLength> text{};
  std::uint8_t length = 0;
  std::string_view view() const { return {text.data(), length}; }
};
DosFileName dosFileName(const CopyFileName& name);

// Applies one key at the cursor index (0 to 21, never the dot's 18); false for a key the
// field refuses.
bool editFileName(CopyFileName& name, std::uint8_t& cursor, KeyEvent key);

// Shows the field at a screen place in one attribute; with the cursor, the text cursor is
// shown at its index.
void showFileName(Reader& reader, std::uint16_t row, std::uint16_t column, std::uint8_t attribute);
void showFileNameCursor(Reader& reader, std::uint16_t row, std::uint16_t column, std::uint8_t cursor);
// Enter and Escape close a dialog with the field: its cursor is hidden and the screen under
// it put back. False for any other key.
bool closesFieldDialog(Reader& reader, KeyEvent key);

}  // namespace txr
