// The position line is built in the dialog row buffer in the highlight colour and centred by
// the width it takes; the key that closes it runs as a command unless it is Escape or W.
#include "commands/position_display.h"

#include <array>
#include <string>
#include <string_view>

#include "commands/dialogs.h"
#include "commands/input.h"
#include "core/reader.h"
#include "layout/chapter_index.h"
#include "platform/bios_keys.h"

namespace txr {
namespace {

// Shows on one row which chapter the top line lies in and how far through it that line is.
// showPosition saves the row, finds the chapter, gets the figure from chapterPercent and collects
// the text through PositionLine, whose width then sets the column. After one event it restores the
// row and either stays or passes the event on.
constexpr std::uint16_t positionRow = 24;
constexpr std::uint16_t lineCells = 43;  // a 29-character title, ";", " 100 per cent"
constexpr std::uint8_t scanW = 0x11;

class PositionLine {
 public:
  explicit PositionLine(DialogState& dialog) : row_(dialog.rowBuffer) {
    for (std::uint16_t i = 0; i < lineCells; ++i) row_[i] = makeCell(' ', dialog_attributes::Highlight);
  }

  void write(std::string_view text) {
    for (const char c : text) {
      // Text beyond 43 cells is dropped, so a long title can push out the percentage.
      if (width_ == lineCells) return;
      // Only the low byte changes; the high byte keeps the highlight attribute set by the
      // constructor.
      row_[width_] = static_cast<ScreenCell>((row_[width_] & 0xFF00) | static_cast<std::uint8_t>(c));
      ++width_;
    }
  }
  void write(std::uint32_t number) { write(std::to_string(number)); }
  std::uint16_t width() const { return width_; }

 private:
  std::array<ScreenCell, 80>& row_;
  std::uint16_t width_ = 0;
};

}  // namespace

std::uint32_t chapterPercent(std::uint32_t top, std::uint32_t start, std::uint32_t end) {
  // Leaving early keeps the unsigned subtractions from wrapping and the divisor above zero.
  if (end <= start || top <= start) return 0;
  // Multiplying first keeps the fraction: top 1500 between 1000 and 3000 gives 50000 / 2000 = 25.
  return (top - start) * 100U / (end - start);
}

CommandOutcome showPosition(Reader& reader, KeyEvent) {
  saveRegion(reader, positionRow, 2, 1, 78);
  const LineStart& top = reader.layout.screen.lineStarts[0];
  const unsigned chapter = chapterAt(reader, top);
  const auto& tokens = reader.book.checkpoints.tokens;
  // A chapter ends where the next one's boundary begins, both looked up as checkpoint token
  // numbers.
  const std::uint32_t percent = chapterPercent(top.tokenNumber, tokens[chapterBoundary(reader, chapter)],
                                               tokens[chapterBoundary(reader, chapter + 1)]);
  PositionLine line(reader.dialogs);
  if (const auto title = chapterTitle(reader, chapter)) {
    line.write(*title);
  } else {
    line.write("Chapter ");
    line.write(untitledChapterNumber(chapter));
  }
  line.write("; ");
  line.write(percent);
  line.write(" per cent");
  reader.dialogs.dialogRow = positionRow;
  // An odd spare cell falls to the right: 43 cells on 80 columns start at column 18.
  reader.dialogs.dialogColumn = static_cast<std::uint16_t>((screenColumns - line.width()) / 2);
  writeDialogRow(reader, line.width());
  const KeyEvent key = waitEvent(reader);
  if (inputEnded(reader)) return CommandOutcome::inputEnded();
  restoreRegion(reader);
  if (key.scanCode == keys::escape.scanCode || key.scanCode == scanW) return CommandOutcome::stay();
  return CommandOutcome::chain(key);
}

}  // namespace txr
