// Reads the page the CRT controller shows, from its start address.
#include "platform/screen_text.h"

#include <string>

#include "platform/character_set.h"

namespace txr {

// Turns video memory and console output into plain text. displayedText and displayedAttributes
// walk the same grid of cells, taking the low byte as the character and the high byte as the
// attribute, while displayedCursor works out the cursor's place on the shown page and cursorLine
// puts it into words. Nothing here changes the video state.
ScreenLines displayedText(const VideoHardware& video) {
  ScreenLines lines;
  for (unsigned row = 0; row < displayRows; ++row) {
    for (unsigned column = 0; column < displayColumns; ++column) {
      lines[row] += utf8OfCode(static_cast<std::uint8_t>(displayedCell(video, row, column) & 0xFF));
    }
  }
  return lines;
}

// Printable ASCII and the controls CR, LF, backspace and bell pass through unchanged; other bytes,
// 0x7F among them, become the character set's glyphs.
std::string consoleTextAsUtf8(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '\r' || byte == '\n' || byte == '\b' || byte == 0x07 || (byte >= 0x20 && byte < 0x7F)) {
      out += c;
    } else {
      appendUtf8(out, unicodeOfCode(byte));
    }
  }
  return out;
}

ScreenLines displayedAttributes(const VideoHardware& video) {
  static constexpr char hex[] = "0123456789ABCDEF";
  ScreenLines lines;
  for (unsigned row = 0; row < displayRows; ++row) {
    for (unsigned column = 0; column < displayColumns; ++column) {
      // Two hex digits per cell, so column c starts at index 2c of its line: attribute 0x1F is
      // written as 1F.
      const unsigned attribute = displayedCell(video, row, column) >> 8;
      lines[row] += hex[attribute >> 4];
      lines[row] += hex[attribute & 15];
    }
  }
  return lines;
}

std::optional<ShownCursor> displayedCursor(const VideoHardware& video) {
  constexpr unsigned textMemoryCells = textMemoryBytes / 2;
  if (video.mode != VideoMode::Text80x25 || video.cursorShape.hidden()) return std::nullopt;
  // The cursor's distance from the page start, wrapping at the end of text memory. Adding
  // textMemoryCells first keeps the unsigned subtraction from going below zero: start 80 and
  // location 165 give 85, row 1 column 5 on 80 columns.
  const unsigned offset = (video.cursorLocation + textMemoryCells - video.startAddress % textMemoryCells) % textMemoryCells;
  // A cursor outside the shown page counts as hidden.
  if (offset >= displayRows * displayColumns) return std::nullopt;
  // A cursor of four scan lines or more is drawn as a block, a thinner one as an underline.
  const int lines = video.cursorShape.endLine - video.cursorShape.startLine;
  const CursorLook look = lines >= 4 ? CursorLook::Block : CursorLook::Underline;
  return ShownCursor{offset / displayColumns, offset % displayColumns, look};
}

std::string cursorLine(const VideoHardware& video) {
  const std::optional<ShownCursor> cursor = displayedCursor(video);
  if (!cursor) return "cursor: hidden";
  return "cursor: row " + std::to_string(cursor->row) + " column " + std::to_string(cursor->column) +
         (cursor->look == CursorLook::Block ? " block" : " underline");
}

}  // namespace txr
