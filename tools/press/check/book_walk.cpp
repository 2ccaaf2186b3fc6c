// Screens are read from the displayed page cell by cell; a line's identity is its line start,
// so a screen is compared with the forward reading row by row, content and start together.
#include "press/check/book_walk.h"

#include <algorithm>

#include "layout/chapter_index.h"
#include "platform/screen_text.h"

namespace txr::press {
namespace {

constexpr unsigned rows = screenRows;

// Keys that set the margins in the margins dialog from whatever they are.
std::string marginKeys(std::uint8_t margin) {
  // Starting from one end of the range makes the current value irrelevant: a margin of 2 gives
  // "Home Right Right". A margin at or above the maximum takes the single key End.
  if (margin >= maxMargin) return "End";
  std::string keys = "Home";
  for (unsigned i = 0; i < margin; ++i) keys += " Right";
  return keys;
}

std::string rowName(unsigned row) { return "row " + std::to_string(row + 1); }

}  // namespace

// A '<' alone may be ordinary book text, so it counts only in the attribute of a note label or a
// marker. The attribute is the high byte of the cell. The line must have been read already, as
// rows_ is indexed unchecked.
bool BookWalk::showsNoteOpening(std::size_t line) const {
  const ScreenRow& row = rows_[line];
  return std::any_of(row.begin(), row.end(), [](ScreenCell cell) {
    const std::uint8_t attribute = static_cast<std::uint8_t>(cell >> 8);
    return cellCharacter(cell) == '<' && (attribute == attributes::NoteLabel || attribute == attributes::Marker);
  });
}

// The session is given the address of files_, so files_ must stay declared before session_:
// members are built in that order and destroyed in reverse. The failures vector is the caller's
// and must outlive the walk.
BookWalk::BookWalk(const std::string& folder, const Edition& edition, CheckSetting setting,
                   std::vector<CheckFailure>& failures)
    : setting_(setting), failures_(failures), files_(folder), session_(folder, edition, SessionOptions{{}, {}, &files_}) {}

void BookWalk::fail(const LineStart& at, std::string what) {
  // Token number 0 stands for no chapter and is reported as chapter 0 without a search.
  const unsigned chapter = at.tokenNumber == 0 ? 0 : chapterAt(session_.reader(), at);
  failures_.push_back(CheckFailure{setting_, chapter, at.tokenNumber, std::move(what)});
}

const LineStart& BookWalk::shownStart(unsigned row) const { return session_.reader().layout.screen.lineStarts[row]; }

bool BookWalk::atEnd() const { return session_.reader().layout.positioning.endOfBook; }

// At the end of the book the rows below the last line are blank: the line starts of the
// shown lines and of the line after the last follow each other, and the records after them
// are older.
unsigned BookWalk::textRows() const {
  // Away from the end every row holds text. With three lines on the last screen, starts 0 to 3
  // rise and start 4 is an older record, so fresh stops at 4 and the result is 3. The loop reads
  // up to index rows, the start of the line after a full screen.
  if (!atEnd()) return rows;
  unsigned fresh = 1;
  while (fresh <= rows && isAfter(shownStart(fresh), shownStart(fresh - 1))) ++fresh;
  return fresh - 1;
}

bool BookWalk::begin() {
  const Reader& reader = session_.reader();
  // Taken from the book's checkpoint before any key is sent, so that the screen reached later is
  // measured against the book and not against itself.
  const LineStart first{reader.book.checkpoints.tokens[1], 1, seekFormatState};
  session_.run("Enter");
  if (reader.book.picture.present) session_.run("Enter");
  std::string keys;
  // The dialog is used only when a margin differs from the reader's. For 0/0 the keys are "M Home
  // Down Home Enter", followed by any notes keys.
  if (setting_.leftMargin != reader.settings.leftMargin || setting_.rightMargin != reader.settings.rightMargin) {
    keys = "M " + marginKeys(setting_.leftMargin) + " Down " + marginKeys(setting_.rightMargin) + " Enter ";
  }
  // Mode 1 sends nothing, so these keys count on a reader that starts in mode 1. The comparison
  // with the reader's settings below catches any other outcome.
  if (setting_.notesMode == 2) keys += "N";
  if (setting_.notesMode == 0) keys += "0 N";
  if (!keys.empty()) session_.run(keys);
  // The first screen is composed once more at the setting, to count the lines it cuts.
  const std::uint32_t forcedBefore = reader.layout.composer.forcedLineEnds;
  // The counter was read after the setting was applied, so cuts made while composing at the
  // earlier margins are not charged to this setting.
  session_.run("M Enter");
  if (session_.ended()) {
    fail(first, "the reader ends before the first chapter is shown");
    return false;
  }
  if (reader.settings.leftMargin != setting_.leftMargin || reader.settings.rightMargin != setting_.rightMargin ||
      reader.settings.notesMode != setting_.notesMode) {
    fail(first, "the reader does not take the margins and notes mode");
    return false;
  }
  // Has to come before compare: with nothing read yet, compare would accept whatever is shown as
  // the first lines of the book.
  if (shownStart(0) != first) {
    fail(shownStart(0), "leaving the title screen does not show the first line of chapter 1");
    return false;
  }
  if (!compare(0, "the first screen")) return false;
  if (reader.layout.composer.forcedLineEnds != forcedBefore) reportForcedLines(0, forcedBefore);
  return true;
}

// The counter also rises when known lines are composed again. Cuts are therefore reported only if
// the keys brought new lines, or a cut line would be reported again whenever it is passed.
bool BookWalk::press(std::string_view keys, std::size_t top, std::string_view what) {
  const std::uint32_t forcedBefore = session_.reader().layout.composer.forcedLineEnds;
  const std::size_t known = starts_.size();
  session_.run(keys);
  if (!compare(top, what)) return false;
  if (starts_.size() > known && session_.reader().layout.composer.forcedLineEnds != forcedBefore) {
    reportForcedLines(known, forcedBefore);
  }
  return true;
}

// The expected top is the present one, so a screen that moved fails in the comparison, and a beep
// fails even if the screen stayed the same.
bool BookWalk::pressRefused(std::string_view keys, std::string_view what) {
  const unsigned beeps = session_.beeps();
  if (!press(keys, top_, what)) return false;
  if (session_.beeps() != beeps) {
    fail(starts_[top_], std::string(what) + " beeps");
    return false;
  }
  return true;
}

bool BookWalk::pressToReadLine(std::string_view keys, std::string_view what) {
  session_.run(keys);
  // A reader that has ended shows no line worth looking up; compare reports the end itself.
  if (session_.ended()) return compare(top_, what);
  const auto line = std::find(starts_.begin(), starts_.end(), shownStart(0));
  if (line == starts_.end()) {
    fail(shownStart(0), std::string(what) + ": the top row is no line that reading forward shows");
    return false;
  }
  return compare(static_cast<std::size_t>(line - starts_.begin()), what);
}

bool BookWalk::compare(std::size_t top, std::string_view what) {
  // Failures are placed at the top line of the last screen that matched, or at the shown one when
  // nothing has been read.
  const LineStart place = top_ < starts_.size() ? starts_[top_] : shownStart(0);
  if (session_.ended()) {
    fail(place, std::string(what) + ": the reader ends");
    return false;
  }
  const VideoHardware& video = session_.machine().video();
  const unsigned shownRows = textRows();
  const unsigned left = setting_.leftMargin;
  // The first column of the right margin, so text lies from left up to but not including right.
  const unsigned right = screenColumns - setting_.rightMargin;
  for (unsigned r = 0; r < rows; ++r) {
    ScreenRow row{};
    for (unsigned c = 0; c < screenColumns; ++c) row[c] = displayedCell(video, r, c);
    for (unsigned c = 0; c < screenColumns; ++c) {
      if ((c < left || c >= right) && row[c] != blankCell) {
        fail(place, std::string(what) + ": column " + std::to_string(c + 1) + " of " + rowName(r) +
                        " lies in the margin and is not blank");
        return false;
      }
    }
    if (r >= shownRows) {
      for (unsigned c = left; c < right; ++c) {
        if (row[c] != blankCell) {
          fail(place, std::string(what) + ": " + rowName(r) + " lies below the end of the book and is not blank");
          return false;
        }
      }
      continue;
    }
    const std::size_t line = top + r;
    const LineStart& start = shownStart(r);
    if (line == starts_.size()) {
      // A new line must start after the one before it, or the walk could go round in the same
      // text. The first line of all has no predecessor.
      if (line > 0 && !isAfter(start, starts_.back())) {
        fail(starts_.back(), std::string(what) + ": " + rowName(r) + " does not move on from the line before");
        return false;
      }
      rows_.push_back(row);
      starts_.push_back(start);
    } else if (line > starts_.size()) {
      // Reached only when top itself lies beyond the lines read, since each added row lengthens
      // starts_ by one.
      fail(place, std::string(what) + ": shows lines that reading forward has not reached");
      return false;
    } else if (row != rows_[line]) {
      fail(place, std::string(what) + ": " + rowName(r) + " differs from the same line read forward");
      return false;
    }
  }
  // The length follows from any screen that shows the end: top 100 with 7 text rows makes 107
  // lines, and later screens at the end must give 107 too. Zero means the end has not been seen.
  if (atEnd()) {
    const std::size_t lines = top + shownRows;
    if (bookLines_ != 0 && lines != bookLines_) {
      fail(place, std::string(what) + ": the book ends after " + std::to_string(lines) + " lines, not after " +
                      std::to_string(bookLines_) + " as before");
      return false;
    }
    bookLines_ = lines;
  }
  // Moved only once the whole screen has passed, so after a failure it still names the last good
  // screen.
  top_ = top;
  return true;
}

// Each of the new lines is composed again on its own by Down from the screen before, so that
// every cut line is named by its own line start.
void BookWalk::reportForcedLines(std::size_t firstNew, std::uint32_t forcedBefore) {
  const ComposerState& composer = session_.reader().layout.composer;
  // With a single new line there is no doubt which one was cut, and no keys are needed.
  if (starts_.size() - firstNew == 1) {
    fail(starts_[firstNew], "a line is cut at the text width: no break opportunity in " +
                                std::to_string(composer.textWidth) + " cells");
    return;
  }
  const std::size_t screenTop = top_;
  // The replay needs a screen made up of new lines and a full screen of lines before it. Otherwise
  // the cut lines cannot be singled out, and one failure per cut is placed at the first new line:
  // a counter going from 4 to 6 gives two.
  if (firstNew != screenTop || screenTop < rows) {
    for (std::uint32_t n = forcedBefore; n < composer.forcedLineEnds; ++n) {
      fail(starts_[firstNew], "a line is cut at the text width on this screen: no break opportunity in " +
                                  std::to_string(composer.textWidth) + " cells");
    }
    return;
  }
  session_.run("PgUp");
  if (!compare(screenTop - rows, "PgUp, to find the cut lines")) return;
  for (std::size_t line = screenTop; line < starts_.size(); ++line) {
    const std::uint32_t before = composer.forcedLineEnds;
    if (!press("Down", line - rows + 1, "Down, to find the cut lines")) return;
    if (composer.forcedLineEnds != before) {
      fail(starts_[line], "a line is cut at the text width: no break opportunity in " +
                              std::to_string(composer.textWidth) + " cells");
    }
  }
}

}  // namespace txr::press
