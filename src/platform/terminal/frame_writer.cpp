// Each cell's look is first reduced to the pen the terminal can show (the colour numbers of
// its depth), so that cells whose DAC colours differ but map to one terminal colour share
// a pen and need no new style sequence.
#include "platform/terminal/frame_writer.h"

#include <algorithm>
#include <optional>

#include "platform/character_set.h"

namespace txr {
namespace {

struct Pen {
  bool plain = true;
  bool blink = false;
  bool reverse = false;  // monochrome: a background brighter than the text
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  bool bold = false;  // eight colours: the foreground is of the bright half
  bool operator==(const Pen&) const = default;
};

std::uint32_t packed(Rgb colour) {
  return static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

std::uint32_t colourNumber(Rgb colour, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::TrueColour: return packed(colour);
    case ColourDepth::Xterm256: return nearestXterm256(colour);
    case ColourDepth::Ansi16:
    case ColourDepth::Ansi8: return nearestAnsi16(colour);
    case ColourDepth::Monochrome: break;
  }
  return 0;
}

Pen penOf(const Cell& cell, ColourDepth depth) {
  if (cell.plain) return Pen{};
  Pen pen{false, cell.blink, false, colourNumber(cell.foreground, depth), colourNumber(cell.background, depth)};
  if (depth == ColourDepth::Monochrome) pen.reverse = luminance(cell.background) > luminance(cell.foreground);
  if (depth == ColourDepth::Ansi8) {
    pen.bold = pen.foreground >= 8;
    pen.foreground &= 7;
    pen.background &= 7;
  }
  return pen;
}

// Adds one parameter to an SGR parameter list.
void addParameter(std::string& parameters, std::string_view text) {
  if (!parameters.empty()) parameters += ';';
  parameters += text;
}

std::string colourParameter(bool background, std::uint32_t number, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::TrueColour:
      return (background ? "48;2;" : "38;2;") + std::to_string(number >> 16) + ';' +
             std::to_string((number >> 8) & 0xFF) + ';' + std::to_string(number & 0xFF);
    case ColourDepth::Xterm256: return (background ? "48;5;" : "38;5;") + std::to_string(number);
    case ColourDepth::Ansi16:
      return std::to_string((number < 8 ? (background ? 40U : 30U) : (background ? 92U : 82U)) + number);
    case ColourDepth::Ansi8: return std::to_string((background ? 40U : 30U) + number);
    case ColourDepth::Monochrome: break;
  }
  return {};
}

// Writes the style change from `current` (unknown when empty) to `wanted`.
void appendPenChange(std::optional<Pen>& current, const Pen& wanted, ColourDepth depth, std::string& out) {
  if (current && *current == wanted) return;
  std::string parameters;
  // Attributes can only be switched off all together, so a reset comes first when one goes.
  const bool reset = wanted.plain || !current || current->plain || (current->blink && !wanted.blink) ||
                     (current->reverse && !wanted.reverse) || (current->bold && !wanted.bold);
  if (reset) addParameter(parameters, "0");
  if (!wanted.plain) {
    const Pen before = reset ? Pen{false, false, false, ~0U, ~0U} : *current;
    if (wanted.bold && !before.bold) addParameter(parameters, "1");
    if (wanted.blink && !before.blink) addParameter(parameters, "5");
    if (wanted.reverse && !before.reverse) addParameter(parameters, "7");
    if (depth != ColourDepth::Monochrome) {
      if (wanted.foreground != before.foreground) addParameter(parameters, colourParameter(false, wanted.foreground, depth));
      if (wanted.background != before.background) addParameter(parameters, colourParameter(true, wanted.background, depth));
    }
  }
  out += "\x1b[";
  out += parameters;
  out += 'm';
  current = wanted;
}

// A blank shows only its background, so any pen with that background draws it.
bool drawsAlike(const Pen& current, const Pen& wanted, char32_t character) {
  if (current == wanted) return true;
  return character == U' ' && current.plain == wanted.plain && current.background == wanted.background &&
         current.reverse == wanted.reverse;
}

void appendPenFor(std::optional<Pen>& current, const Cell& cell, ColourDepth depth, std::string& out) {
  const Pen wanted = penOf(cell, depth);
  if (current && drawsAlike(*current, wanted, cell.character)) return;
  appendPenChange(current, wanted, depth, out);
}

void appendNumber(std::string& out, unsigned value) { out += std::to_string(value); }

unsigned digits(unsigned value) { return value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4; }

// Writes the unchanged cells from `first` up to `last` of a row again, when that is shorter
// than moving the cursor over them and they need no other pen; false when it is not.
bool rewriteGap(const Frame& next, unsigned row, unsigned first, unsigned last, const std::optional<Pen>& pen,
                ColourDepth depth, std::string& out) {
  if (!pen) return false;
  const std::size_t moveLength = 4 + digits(row + 1) + digits(last + 1);
  std::string gap;
  for (unsigned column = first; column < last; ++column) {
    const Cell& cell = next.at(row, column);
    if (!drawsAlike(*pen, penOf(cell, depth), cell.character)) return false;
    appendUtf8(gap, cell.character);
    if (gap.size() > moveLength) return false;
  }
  out += gap;
  return true;
}

// True when the row from `column` to its end is blanks that one pen draws, and an erase to
// the end of the line is shorter than writing them.
bool blankToRowEnd(const Frame& next, unsigned row, unsigned column, const Pen& pen, ColourDepth depth) {
  if (pen.reverse || next.width - column <= 3) return false;
  for (unsigned c = column; c < next.width; ++c) {
    const Cell& cell = next.at(row, c);
    if (cell.character != U' ' || !drawsAlike(pen, penOf(cell, depth), cell.character)) return false;
  }
  return true;
}

void appendMove(std::string& out, unsigned row, unsigned column) {
  out += "\x1b[";
  appendNumber(out, row + 1);
  out += ';';
  appendNumber(out, column + 1);
  out += 'H';
}

// Shows, places and shapes the cursor as the frame wants it; `visibleNow` and `placed` tell
// what the terminal's cursor is after the cells were drawn.
void appendCursor(const FrameCursor& cursor, const std::optional<FrameCursor>& before, bool visibleNow, bool placed,
                  bool cursorShapes, std::string& out) {
  if (!cursor.visible) {
    if (visibleNow) out += "\x1b[?25l";
    return;
  }
  if (!placed) appendMove(out, cursor.row, cursor.column);
  if (cursorShapes && (!before || !before->visible || before->style != cursor.style)) {
    // Blinking, as the VGA's cursor blinks.
    out += cursor.style == CursorStyle::Block ? "\x1b[1 q" : "\x1b[3 q";
  }
  if (!visibleNow) out += "\x1b[?25h";
}

bool sameRow(const Frame& a, unsigned rowOfA, const Frame& b, unsigned rowOfB) {
  const auto start = a.cells.begin() + static_cast<std::ptrdiff_t>(rowOfA * a.width);
  return std::equal(start, start + a.width, b.cells.begin() + static_cast<std::ptrdiff_t>(rowOfB * b.width));
}

struct RowRange {
  unsigned first = 0;
  unsigned last = 0;  // inclusive
};

// The rows that changed, when each of them shows what the row below it showed: text moving up
// by a row, which the terminal can move itself, so that only the new last row is written.
std::optional<RowRange> rowsMovedUpByOne(const Frame& shown, const Frame& next) {
  constexpr unsigned fewestWorthMoving = 3;
  std::optional<RowRange> changed;
  for (unsigned row = 0; row < next.height; ++row) {
    if (sameRow(shown, row, next, row)) continue;
    if (!changed) changed = RowRange{row, row};
    changed->last = row;
  }
  if (!changed || changed->last - changed->first + 1 < fewestWorthMoving) return std::nullopt;
  for (unsigned row = changed->first; row < changed->last; ++row) {
    if (!sameRow(next, row, shown, row + 1)) return std::nullopt;
  }
  return changed;
}

// Scrolls the rows up inside a scroll region of their own; the row that comes in at the bottom
// is blank in the terminal's own colours, which the frame's styles were reset to.
void appendScrollUp(const RowRange& rows, std::string& out) {
  out += "\x1b[";
  appendNumber(out, rows.first + 1);
  out += ';';
  appendNumber(out, rows.last + 1);
  out += 'r';
  appendMove(out, rows.last, 0);
  out += "\n\x1b[r";
}

Frame movedUpByOne(const Frame& shown, const RowRange& rows) {
  Frame moved = shown;
  const auto rowStart = [&moved](unsigned row) { return moved.cells.begin() + static_cast<std::ptrdiff_t>(row * moved.width); };
  std::copy(rowStart(rows.first + 1), rowStart(rows.last + 1), rowStart(rows.first));
  std::fill(rowStart(rows.last), rowStart(rows.last + 1), Cell{});
  return moved;
}

}  // namespace

void appendFrameUpdate(const Frame& shown, const Frame& next, const RenderStyle& style, std::string& out) {
  const bool whole = shown.width != next.width || shown.height != next.height;
  std::optional<FrameCursor> before;
  std::optional<Pen> pen;
  bool visibleNow = false;
  const Frame* showing = &shown;
  Frame moved;
  bool cursorMoved = false;
  if (whole) {
    out += "\x1b[?25l\x1b[0m\x1b[2J";
    pen = Pen{};
  } else {
    before = shown.cursor;
    visibleNow = shown.cursor.visible;
    if (const std::optional<RowRange> rows = rowsMovedUpByOne(shown, next)) {
      if (visibleNow) out += "\x1b[?25l";
      visibleNow = false;
      appendScrollUp(*rows, out);
      moved = movedUpByOne(shown, *rows);
      showing = &moved;
      cursorMoved = true;
    }
  }
  bool drewCells = false;
  bool cursorKnown = false;
  unsigned cursorRow = 0;
  unsigned cursorColumn = 0;
  for (unsigned row = 0; row < next.height; ++row) {
    for (unsigned column = 0; column < next.width; ++column) {
      const Cell& cell = next.at(row, column);
      // A cleared terminal already shows plain blanks.
      if (whole ? (cell.plain && cell.character == U' ') : showing->at(row, column) == cell) continue;
      if (visibleNow) {
        out += "\x1b[?25l";
        visibleNow = false;
      }
      const bool onThisRow = cursorKnown && cursorRow == row;
      if (!onThisRow || (cursorColumn != column && !rewriteGap(next, row, cursorColumn, column, pen, style.depth, out))) {
        appendMove(out, row, column);
      }
      appendPenFor(pen, cell, style.depth, out);
      if (style.eraseToLineEnd && cell.character == U' ' && blankToRowEnd(next, row, column, *pen, style.depth)) {
        out += "\x1b[K";
        drewCells = true;
        cursorKnown = true;
        cursorRow = row;
        cursorColumn = column;
        break;
      }
      appendUtf8(out, cell.character);
      drewCells = true;
      // After the last column the terminal waits to wrap, so the place is not known.
      cursorKnown = column + 1 < next.width;
      cursorRow = row;
      cursorColumn = column + 1;
    }
  }
  if (pen && !pen->plain) out += "\x1b[0m";
  const bool placed = !whole && !drewCells && !cursorMoved && before->visible && before->row == next.cursor.row &&
                      before->column == next.cursor.column;
  appendCursor(next.cursor, before, visibleNow, placed, style.cursorShapes, out);
}

void appendCellsInline(std::span<const Cell> cells, const RenderStyle& style, std::string& out) {
  std::size_t end = cells.size();
  while (end > 0 && cells[end - 1].plain && cells[end - 1].character == U' ') --end;
  std::optional<Pen> pen = Pen{};
  for (std::size_t i = 0; i < end; ++i) {
    appendPenChange(pen, penOf(cells[i], style.depth), style.depth, out);
    appendUtf8(out, cells[i].character);
  }
  if (pen && !pen->plain) out += "\x1b[0m";
}

}  // namespace txr
