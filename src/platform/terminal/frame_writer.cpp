// Each cell's look is first reduced to the pen the terminal can show (the colour numbers of
// its depth), so that cells whose DAC colours differ but map to one terminal colour share
// a pen and need no new style sequence.
#include "platform/terminal/frame_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <optional>
#include <type_traits>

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

// The cells of a frame share few looks, so the pen of the last look asked for is kept: the
// nearest terminal colours are not looked for again for each cell.
class PenMemo {
 public:
  explicit PenMemo(ColourDepth depth) : depth_(depth) {}
  ColourDepth depth() const { return depth_; }
  const Pen& of(const Cell& cell) {
    const CellLook look = lookOf(cell);
    if (!known_ || look != last_) {
      last_ = look;
      pen_ = penOf(cell, depth_);
      known_ = true;
    }
    return pen_;
  }

 private:
  ColourDepth depth_;
  bool known_ = false;
  CellLook last_ = 0;
  Pen pen_{};
};

void appendNumber(std::string& out, unsigned value) {
  char digits[10];
  char* first = std::end(digits);
  do {
    *--first = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  out.append(first, std::end(digits));
}

// The parameters of an SGR sequence written straight into the output, each after a ';' but
// the first.
class ParameterList {
 public:
  explicit ParameterList(std::string& out) : out_(out) {}
  std::string& next() {
    if (!first_) out_ += ';';
    first_ = false;
    return out_;
  }

 private:
  std::string& out_;
  bool first_ = true;
};

void appendColourParameter(ParameterList& parameters, bool background, std::uint32_t number, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::TrueColour: {
      std::string& out = parameters.next();
      out += background ? "48;2;" : "38;2;";
      appendNumber(out, number >> 16);
      out += ';';
      appendNumber(out, (number >> 8) & 0xFF);
      out += ';';
      appendNumber(out, number & 0xFF);
      return;
    }
    case ColourDepth::Xterm256: {
      std::string& out = parameters.next();
      out += background ? "48;5;" : "38;5;";
      appendNumber(out, number);
      return;
    }
    case ColourDepth::Ansi16:
      appendNumber(parameters.next(), (number < 8 ? (background ? 40U : 30U) : (background ? 92U : 82U)) + number);
      return;
    case ColourDepth::Ansi8: appendNumber(parameters.next(), (background ? 40U : 30U) + number); return;
    case ColourDepth::Monochrome: return;
  }
}

// Writes the style change from `current` (unknown when empty) to `wanted`.
void appendPenChange(std::optional<Pen>& current, const Pen& wanted, ColourDepth depth, std::string& out) {
  if (current && *current == wanted) return;
  // Attributes can only be switched off all together, so a reset comes first when one goes.
  const bool reset = wanted.plain || !current || current->plain || (current->blink && !wanted.blink) ||
                     (current->reverse && !wanted.reverse) || (current->bold && !wanted.bold);
  out += "\x1b[";
  ParameterList parameters(out);
  if (reset) parameters.next() += '0';
  if (!wanted.plain) {
    const Pen before = reset ? Pen{false, false, false, ~0U, ~0U} : *current;
    if (wanted.bold && !before.bold) parameters.next() += '1';
    if (wanted.blink && !before.blink) parameters.next() += '5';
    if (wanted.reverse && !before.reverse) parameters.next() += '7';
    if (depth != ColourDepth::Monochrome) {
      if (wanted.foreground != before.foreground) appendColourParameter(parameters, false, wanted.foreground, depth);
      if (wanted.background != before.background) appendColourParameter(parameters, true, wanted.background, depth);
    }
  }
  out += 'm';
  current = wanted;
}

// A blank shows only its background, so any pen with that background draws it.
bool drawsAlike(const Pen& current, const Pen& wanted, char32_t character) {
  if (current == wanted) return true;
  return character == U' ' && current.plain == wanted.plain && current.background == wanted.background &&
         current.reverse == wanted.reverse;
}

void appendPenFor(std::optional<Pen>& current, const Cell& cell, PenMemo& pens, std::string& out) {
  const Pen& wanted = pens.of(cell);
  if (current && drawsAlike(*current, wanted, cell.character)) return;
  appendPenChange(current, wanted, pens.depth(), out);
}

unsigned digits(unsigned value) { return value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4; }

// The length of the move to a cell.
unsigned moveLength(unsigned row, unsigned column) { return 4 + digits(row + 1) + digits(column + 1); }

// Writes the unchanged cells from `first` up to `last` of a row again, when that is shorter
// than moving the cursor over them and they need no other pen; false when it is not.
bool rewriteGap(const Cell* row, unsigned rowNumber, unsigned first, unsigned last, const std::optional<Pen>& pen,
                PenMemo& pens, std::string& out) {
  if (!pen) return false;
  const std::size_t longest = moveLength(rowNumber, last);
  const std::size_t start = out.size();
  for (unsigned column = first; column < last; ++column) {
    const Cell& cell = row[column];
    bool fits = drawsAlike(*pen, pens.of(cell), cell.character);
    if (fits) {
      appendUtf8(out, cell.character);
      fits = out.size() - start <= longest;
    }
    if (!fits) {
      out.resize(start);
      return false;
    }
  }
  return true;
}

// Where the blanks at the end of a row begin that one pen draws (a blank shows only its
// background); the width when the row ends in another character.
unsigned blankTailStart(const Cell* row, unsigned width, PenMemo& pens) {
  unsigned start = width;
  if (width == 0 || row[width - 1].character != U' ') return start;
  const Pen tail = pens.of(row[width - 1]);
  while (start > 0) {
    const Cell& cell = row[start - 1];
    const Pen& pen = pens.of(cell);
    if (cell.character != U' ' || pen.plain != tail.plain || pen.background != tail.background ||
        pen.reverse != tail.reverse) {
      break;
    }
    --start;
  }
  return start;
}

// Cells have no padding, so rows and cells compare as bytes.
static_assert(std::has_unique_object_representations_v<Cell>);
bool sameCells(const Cell* a, const Cell* b, std::size_t count) { return std::memcmp(a, b, count * sizeof(Cell)) == 0; }

// A cell that the terminal does not show yet; with no cells shown, a cleared terminal already
// shows plain blanks.
bool needsDrawing(const Cell& cell, const Cell* shownCells, unsigned column) {
  if (shownCells == nullptr) return !(cell.plain && cell.character == U' ');
  return !sameCells(&shownCells[column], &cell, 1);
}

// Writes the ASCII cells of the look `look` from `first` on, before `end`, that need drawing,
// with the unchanged ones between them where writing those again is shorter than a move, as
// rewriteGap does; returns the column after the last cell written that needed drawing.
unsigned appendRun(const Cell* cells, const Cell* shownCells, unsigned rowNumber, unsigned first, unsigned end,
                   CellLook look, std::string& out) {
  // A move is at most "ESC [ row ; column H" with four digits each, so no longer gap is written.
  constexpr unsigned longestMove = 4 + 4 + 4;
  // Room for every cell that could follow, given back after.
  const std::size_t at = out.size();
  out.resize(at + (end > first ? end - first : 0));
  char* written = out.data() + at;
  unsigned drawnEnd = first;
  for (unsigned column = first; column < end; ++column) {
    const Cell& cell = cells[column];
    if (cell.character >= 0x80 || lookOf(cell) != look) break;
    written[column - first] = static_cast<char>(cell.character);
    if (!needsDrawing(cell, shownCells, column)) {
      if (column + 1 - drawnEnd > longestMove) break;
      continue;
    }
    if (column != drawnEnd && column - drawnEnd > moveLength(rowNumber, column)) break;
    drawnEnd = column + 1;
  }
  out.resize(at + (drawnEnd - first));
  return drawnEnd;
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
  return sameCells(&a.cells[static_cast<std::size_t>(rowOfA) * a.width], &b.cells[static_cast<std::size_t>(rowOfB) * b.width],
                   a.width);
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
  PenMemo pens(style.depth);
  const unsigned width = next.width;
  for (unsigned row = 0; row < next.height; ++row) {
    const Cell* cells = &next.cells[static_cast<std::size_t>(row) * width];
    const Cell* shownCells = whole ? nullptr : &showing->cells[static_cast<std::size_t>(row) * width];
    if (shownCells != nullptr && sameCells(shownCells, cells, width)) continue;
    // An erase to the end of the row is shorter than the blanks of one pen that end it.
    const unsigned erasable = style.eraseToLineEnd ? blankTailStart(cells, width, pens) : width;
    for (unsigned column = 0; column < width; ++column) {
      const Cell& cell = cells[column];
      if (!needsDrawing(cell, shownCells, column)) continue;
      if (visibleNow) {
        out += "\x1b[?25l";
        visibleNow = false;
      }
      const bool onThisRow = cursorKnown && cursorRow == row;
      if (!onThisRow || (cursorColumn != column && !rewriteGap(cells, row, cursorColumn, column, pen, pens, out))) {
        appendMove(out, row, column);
      }
      appendPenFor(pen, cell, pens, out);
      if (column >= erasable && !pen->reverse && width - column > 3) {
        out += "\x1b[K";
        drewCells = true;
        cursorKnown = true;
        cursorRow = row;
        cursorColumn = column;
        break;
      }
      // Most cells are ASCII, which needs no encoding.
      if (cell.character < 0x80) {
        out += static_cast<char>(cell.character);
      } else {
        appendUtf8(out, cell.character);
      }
      drewCells = true;
      // The cells after it of the look whose pen is now the current one need neither a move
      // nor a pen.
      const unsigned end = *pen == pens.of(cell) ? appendRun(cells, shownCells, row, column + 1, erasable, lookOf(cell), out)
                                                 : column + 1;
      // After the last column the terminal waits to wrap, so the place is not known.
      cursorKnown = end < width;
      cursorRow = row;
      cursorColumn = end;
      column = end - 1;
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
