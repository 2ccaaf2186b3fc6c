// The cursor never rests on the dot, and moves back over padding, so that typing goes on
// right after a part's last character.
#include "copy/name_field.h"

#include <algorithm>

#include "commands/dialogs.h"
#include "core/reader.h"
#include "platform/bios_keys.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

// Edits a fixed-width, blank-padded file name one key at a time and turns it into the name passed
// to the file system. The dialogs own the cursor index and pass it in with each key, then show the
// field again themselves. Shifts and clears stop at the end of the part the cursor is in, so the
// name, the dot and the extension never run into each other.
constexpr std::uint8_t dot = 18;
constexpr std::uint8_t extensionStart = 19;
constexpr std::uint8_t nameLast = 17;
constexpr std::uint8_t last = 21;
constexpr std::uint8_t cursorStartLine = 11;  // an underline cursor, to the editor's end line

bool inName(std::uint8_t cursor) { return cursor < dot; }
std::uint8_t partLast(std::uint8_t cursor) { return inName(cursor) ? nameLast : last; }

bool typable(std::uint8_t c) {
  return (c >= '0' && c <= '9') || c == ':' || c == '\\' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void moveLeft(const CopyFileName& name, std::uint8_t& cursor) {
  if (cursor == 0) return;
  // From 19 the step skips the dot to 17, then the loop backs over padding: with BOOK as the name
  // the cursor lands on 4, just after the K.
  if (--cursor == dot) --cursor;
  while (cursor > 0 && name[cursor - 1] == ' ') --cursor;
}

void moveRight(const CopyFileName& name, std::uint8_t& cursor) {
  if (cursor == last) return;
  if (name[cursor] == ' ') {
    // A blank means the rest of the name is padding, so the cursor goes on to the extension; in
    // the extension it stays where it is.
    if (inName(cursor)) cursor = extensionStart;
    return;
  }
  if (++cursor == dot) ++cursor;
}

void removeAt(CopyFileName& name, std::uint8_t cursor) {
  const std::uint8_t end = partLast(cursor);
  // The shift ends at this part's last place, which is then blanked, so deleting in the name
  // leaves the extension alone.
  std::copy(name.begin() + cursor + 1, name.begin() + end + 1, name.begin() + cursor);
  name[end] = ' ';
}

std::string_view trimmed(std::string_view part) {
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  return part;
}

}  // namespace

DosFileName dosFileName(const CopyFileName& name) {
  const std::string_view field(name.data(), name.size());
  const std::string_view base = trimmed(field.substr(0, dot));
  const std::string_view extension = trimmed(field.substr(extensionStart));
  DosFileName file;
  // An extension alone names no file.
  if (base.empty()) return file;
  // Both parts and the dot fit the array: at most 18 + 1 + 3 = 22 characters.
  auto out = std::copy(base.begin(), base.end(), file.text.begin());
  if (!extension.empty()) {
    *out++ = '.';
    out = std::copy(extension.begin(), extension.end(), out);
  }
  file.length = static_cast<std::uint8_t>(out - file.text.begin());
  return file;
}

bool editFileName(CopyFileName& name, std::uint8_t& cursor, KeyEvent key) {
  // Characters are tested before scan codes because the numeric keypad's digits share theirs with
  // the arrows, Home and End.
  const std::uint8_t c = key.charCode;
  if (c == '.') {
    cursor = extensionStart;
  } else if (c == ' ') {
    // A blank clears from the cursor to the end of the part instead of being inserted.
    std::fill(name.begin() + cursor, name.begin() + partLast(cursor) + 1, ' ');
    if (inName(cursor)) cursor = extensionStart;
  } else if (typable(c)) {
    name[cursor] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    moveRight(name, cursor);
  } else if (key.scanCode == keys::left.scanCode) {
    moveLeft(name, cursor);
  } else if (key.scanCode == keys::right.scanCode) {
    moveRight(name, cursor);
  } else if (key.scanCode == keys::home.scanCode) {
    cursor = 0;
  } else if (key.scanCode == keys::end.scanCode) {
    // The cursor goes just after the extension's last character, 20 for a single one, but rests on
    // 21 when all three are filled.
    cursor = last;
    while (cursor > extensionStart && name[cursor - 1] == ' ') --cursor;
  } else if (key.scanCode == keys::del.scanCode) {
    removeAt(name, cursor);
  } else if (key.scanCode == keys::backspace.scanCode) {
    if (cursor > 0) {
      // With BOOK and the cursor on 4, this moves to 3 and removes the K.
      moveLeft(name, cursor);
      removeAt(name, cursor);
    }
  } else {
    return false;
  }
  return true;
}

void showFileName(Reader& reader, std::uint16_t row, std::uint16_t column, std::uint8_t attribute) {
  const CopyFileName& name = reader.copy.copyFileName;
  writeScreenText(reader, row, column, std::string_view(name.data(), name.size()), attribute);
}

void showFileNameCursor(Reader& reader, std::uint16_t row, std::uint16_t column, std::uint8_t cursor) {
  setCursorShape(reader.platform.video, cursorStartLine, cursorEndLine);
  setCursorPosition(reader.platform.video, 0, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column + cursor));
}

// More than a test: once it gives true the saved screen is already back, so the caller must leave
// without drawing the field again.
bool closesFieldDialog(Reader& reader, KeyEvent key) {
  if (key.scanCode != keys::enter.scanCode && key.scanCode != keys::escape.scanCode) return false;
  hideCursor(reader.platform.video);
  restoreRegion(reader);
  return true;
}

}  // namespace txr
