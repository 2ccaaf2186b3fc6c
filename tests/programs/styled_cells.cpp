/*
 * Turns captured terminal text into cells that each carry their own colours and attributes.
 * styledRows walks the capture once, letting SGR sequences change a running pen and stamping that
 * pen on every character it meets. The pen keeps numbered foregrounds apart from direct RGB ones,
 * because bold changes only the former and may be switched after the colour was set. The remaining
 * functions look up a cell by its text and format colours for comparison and failure messages.
 */
#include "programs/styled_cells.h"

#include <array>
#include <cstdio>

namespace txr::testing {
namespace {

// The look that the next character will get; a default Pen is the state after a reset.
struct Pen {
  std::optional<Rgb> foreground;
  std::optional<Rgb> background;
  // An ANSI foreground colour (-1: none), shown bright in bold as 8-colour terminals show it.
  int foregroundNumber = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  // A number wins over foreground while it is set. Bold sets bit 8, so colour 4 is shown as 12,
  // while 12 stays 12; RGB colours are not affected by bold.
  std::optional<Rgb> shownForeground() const {
    if (foregroundNumber < 0) return foreground;
    return ansiColour(static_cast<std::uint8_t>(foregroundNumber | (bold ? 8 : 0)));
  }
};

std::vector<int> parameters(std::string_view text) {
  // Starting with one zero makes an empty parameter count as 0, so a bare "ESC[m" resets the pen
  // as it should. "1;31" gives 1 and 31.
  std::vector<int> values{0};
  for (const char c : text) {
    if (c == ';' || c == ':') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

void applySgr(std::string_view text, Pen& pen) {
  const std::vector<int> values = parameters(text);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int value = values[i];
    if (value == 0) {
      pen = Pen{};
    } else if (value == 1) {
      pen.bold = true;
    } else if (value == 22) {
      pen.bold = false;
    } else if (value >= 30 && value <= 37) {
      pen.foregroundNumber = value - 30;
    } else if (value >= 90 && value <= 97) {
      // The bright codes map to 8 to 15: 94 gives 12, the same colour as bold 34.
      pen.foregroundNumber = value - 90 + 8;
    } else if (value >= 40 && value <= 47) {
      pen.background = ansiColour(static_cast<std::uint8_t>(value - 40));
    } else if (value >= 100 && value <= 107) {
      pen.background = ansiColour(static_cast<std::uint8_t>(value - 100 + 8));
    } else if (value == 5) {
      pen.blink = true;
    } else if (value == 25) {
      pen.blink = false;
    } else if (value == 7) {
      pen.reverse = true;
    } else if (value == 27) {
      pen.reverse = false;
    } else if (value == 39) {
      // Both forms of the foreground must go, or the one left over would still show.
      pen.foreground.reset();
      pen.foregroundNumber = -1;
    } else if (value == 49) {
      pen.background.reset();
    } else if ((value == 38 || value == 48) && i + 4 < values.size() && values[i + 1] == 2) {
      const Rgb colour{static_cast<std::uint8_t>(values[i + 2]), static_cast<std::uint8_t>(values[i + 3]),
                       static_cast<std::uint8_t>(values[i + 4])};
      (value == 38 ? pen.foreground : pen.background) = colour;
      // Without this an earlier numbered colour would go on hiding the new RGB one.
      if (value == 38) pen.foregroundNumber = -1;
      // Steps over the mode and the three components; otherwise a component of 7, say, would be
      // read as the code for reverse.
      i += 4;
    }
  }
}

// The lead byte tells the length: 0xE2, which begins the block symbols, gives 3. ASCII gives 1,
// and so does a stray continuation byte, so the caller always moves forward.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::string rgbText(const std::optional<Rgb>& colour) {
  if (!colour) return "default";
  return std::to_string(colour->red) + "," + std::to_string(colour->green) + "," + std::to_string(colour->blue);
}

}  // namespace

std::vector<StyledRow> styledRows(std::string_view capture) {
  std::vector<StyledRow> rows(1);
  // Lives outside the rows: a look set in one row carries on into the next until a sequence
  // changes it.
  Pen pen;
  std::size_t i = 0;
  while (i < capture.size()) {
    const char c = capture[i];
    if (c == '\n') {
      rows.emplace_back();
      ++i;
    } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      const std::size_t end = capture.find_first_of("ABCDEFGHJKSTfmhlr", i + 2);
      // A sequence cut off at the end of the capture has no final letter, so reading stops there.
      if (end == std::string_view::npos) break;
      // Sequences with other final letters are skipped without making a cell.
      if (capture[end] == 'm') applySgr(capture.substr(i + 2, end - i - 2), pen);
      i = end + 1;
    } else {
      const std::size_t length = utf8Length(static_cast<unsigned char>(c));
      rows.back().push_back(StyledCell{std::string(capture.substr(i, length)), pen.shownForeground(), pen.background,
                                       pen.blink, pen.reverse});
      i += length;
    }
  }
  // A newline at the very end opens a row that gets no cells; it is dropped, as is the single
  // starting row of an empty capture.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

std::optional<StyledCell> cellStartingText(const std::vector<StyledRow>& rows, std::string_view text) {
  for (const StyledRow& row : rows) {
    std::string characters;
    std::vector<std::size_t> cellOfByte;
    for (std::size_t i = 0; i < row.size(); ++i) {
      characters += row[i].character;
      // Gives each byte just added its cell number, so a byte offset from find leads back to a
      // cell: a three-byte character in cell 4 adds three entries of 4.
      cellOfByte.resize(characters.size(), i);
    }
    const std::size_t found = characters.find(text);
    if (found != std::string::npos) return row[cellOfByte[found]];
  }
  return std::nullopt;
}

Rgb rgbOf(DacColour colour) { return rgbOfDac(colour); }

std::string hexColour(DacColour colour) {
  const Rgb rgb = rgbOfDac(colour);
  // Holds '#', six hex digits and the closing null exactly.
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text.data();
}

std::string describe(const StyledCell& cell) {
  return "'" + cell.character + "' on " + rgbText(cell.background) + " in " + rgbText(cell.foreground) +
         (cell.blink ? " blinking" : "") + (cell.reverse ? " reversed" : "");
}

}  // namespace txr::testing
