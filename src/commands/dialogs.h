// Dialog boxes drawn straight into the drawing page over the text: one saved rectangle,
// the frame primitives written through the dialog row buffer, the menu highlights and the
// one-row message box.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/format_state.h"
#include "platform/input_devices.h"

namespace txr {

struct Reader;

namespace dialog_attributes {
inline constexpr std::uint8_t Box = 0x06;
inline constexpr std::uint8_t Highlight = 0x53;
inline constexpr std::uint8_t ListRow = 0x05;
inline constexpr std::uint8_t HotLetter = 0x04;
inline constexpr std::uint8_t HighlightedHotLetter = 0x60;
}  // namespace dialog_attributes

// The double-line frame, at the code page 437 places that the book's font draws it.
namespace frame {
inline constexpr std::uint8_t TopLeft = 0xC9;
inline constexpr std::uint8_t TopRight = 0xBB;
inline constexpr std::uint8_t BottomLeft = 0xC8;
inline constexpr std::uint8_t BottomRight = 0xBC;
inline constexpr std::uint8_t Horizontal = 0xCD;
inline constexpr std::uint8_t Vertical = 0xBA;
}  // namespace frame

// A message box's text; the box is four cells wider than its text.
struct PromptText {
  std::string_view text;
  std::uint16_t width() const { return static_cast<std::uint16_t>(text.size() + 4); }
};

void saveRegion(Reader& reader, std::uint16_t row, std::uint16_t column, std::uint16_t height, std::uint16_t width);
void restoreRegion(Reader& reader);

void drawTopBorder(Reader& reader, std::uint16_t row, std::uint16_t column, std::uint16_t width);
void drawTextRow(Reader& reader, std::uint16_t width, std::string_view text);
void drawTextRow(Reader& reader, std::string_view text);
void drawBottomBorder(Reader& reader);
// Writes the first `count` cells of the row buffer at the dialog position.
void writeDialogRow(Reader& reader, std::uint16_t count);
void writeNextDialogRow(Reader& reader, std::uint16_t count);

// Sets only the attribute bytes of `count` cells of a row from a column on.
void setCellAttributes(Reader& reader, std::uint16_t row, std::uint16_t column, std::uint16_t count,
                       std::uint8_t attribute);
// The same for a menu row (the item's index + 2).
void setItemAttributes(Reader& reader, unsigned item, std::uint16_t column, std::uint16_t count, std::uint8_t attribute);

// Writes characters in one attribute at a screen position of the drawing page.
void writeScreenText(Reader& reader, std::uint16_t row, std::uint16_t column, std::string_view text,
                     std::uint8_t attribute);
// Writes a value 0..99 as two digits in one attribute.
void printTwoDigits(Reader& reader, unsigned value, std::uint16_t row, std::uint16_t column, std::uint8_t attribute);

KeyEvent showMessage(Reader& reader, std::uint16_t row, std::uint16_t column, const PromptText& prompt);
KeyEvent showMessageBeep(Reader& reader, std::uint16_t row, std::uint16_t column, const PromptText& prompt);

}  // namespace txr
