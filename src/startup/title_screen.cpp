// Drawn straight into page 0 in the attributes of the fixed colours 0, 2, 5 and 6.
#include "startup/title_screen.h"

#include <span>
#include <string>
#include <string_view>

#include "core/reader.h"
#include "layout/screen_model.h"

namespace txr {
namespace {

// Draws the title screen by writing character and attribute pairs at the drawing page's offset.
// The box is made of coloured blanks, and the edition's texts must follow them because each write
// replaces both bytes of a cell. The high digit of an attribute is the background and the low
// digit the text colour: 0x26 is colour 6 on colour 2. Both screens have to be drawn before
// beginHelpPage swaps the drawing page.
constexpr std::uint8_t backgroundAttribute = 0x02;
constexpr std::uint8_t frameAttribute = 0x50;
constexpr std::uint8_t boxAttribute = 0x26;
constexpr std::uint8_t yearAttribute = 0x06;
constexpr std::uint8_t promptAttribute = 0x05;

void writeText(Reader& reader, unsigned row, unsigned column, std::span<const std::uint8_t> text, std::uint8_t attribute) {
  auto& memory = reader.platform.video.textMemory;
  const std::uint32_t start = reader.layout.screen.drawPage + row * rowBytes + column * 2;
  for (std::size_t i = 0; i < text.size() && column + i < screenColumns; ++i) {
    memory[start + 2 * i] = text[i];
    memory[start + 2 * i + 1] = attribute;
  }
}

void writeText(Reader& reader, unsigned row, unsigned column, std::string_view text, std::uint8_t attribute) {
  writeText(reader, row, column,
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), attribute);
}

void writeBlanks(Reader& reader, unsigned row, unsigned column, unsigned count, std::uint8_t attribute) {
  writeText(reader, row, column, std::string(count, ' '), attribute);
}

}  // namespace

void showTitleScreen(Reader& reader) {
  clearScrollArea(reader, makeCell(' ', backgroundAttribute));
  // The frame spans columns 19 to 60 and rows 4 to 12, leaving columns 21 to 58 of rows 5 to 11
  // for the box.
  writeBlanks(reader, 4, 19, 42, frameAttribute);
  writeBlanks(reader, 12, 19, 42, frameAttribute);
  for (unsigned row = 5; row <= 11; ++row) {
    writeBlanks(reader, row, 19, 2, frameAttribute);
    writeBlanks(reader, row, 21, 38, boxAttribute);
    writeBlanks(reader, row, 59, 2, frameAttribute);
  }
  const Edition& edition = reader.edition;
  writeText(reader, 6, 35, edition.title, boxAttribute);
  writeText(reader, 8, 39, "by", boxAttribute);
  writeText(reader, 10, 32, edition.author, boxAttribute);
  writeText(reader, 19, 38, edition.year, yearAttribute);
  writeText(reader, 24, 3, "Reading in the text; please wait a moment . . .", promptAttribute);
}

void showTitlePrompts(Reader& reader) {
  writeText(reader, 23, 3, "Press F1 whenever you are not sure how to control this program;", promptAttribute);
  // These 50 characters cover the 47 of the loading line, which is not cleared first; a shorter
  // text would leave its end standing.
  writeText(reader, 24, 3, "press any other key now to begin reading the book.", promptAttribute);
}

}  // namespace txr
