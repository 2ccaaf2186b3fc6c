// Down brings every checkpoint's line to the top, where a seek must compose what reading
// forward composed and each chapter's Home and End hang, and every line a redisplay works
// hardest at. Each other way through the text ends back on the walk's screen, so the walk
// goes on from the same place whatever it tried.
#include "press/check/layout_check.h"

#include <algorithm>

#include "layout/chapter_index.h"
#include "press/check/stream_places.h"

namespace txr::press {
namespace {

constexpr std::size_t rows = screenRows;

using namespace style_bits;
using namespace line_flags;

LineStart checkpointStart(const Reader& reader, unsigned checkpoint) {
  return LineStart{reader.book.checkpoints.tokens[checkpoint], 1, seekFormatState};
}

// Checkpoints that begin somewhere new; the help page's own is checked with the help page.
std::vector<unsigned> distinctCheckpoints(const Reader& reader) {
  std::vector<unsigned> list;
  const auto& tokens = reader.book.checkpoints.tokens;
  for (unsigned c = 1; c < checkpointCount; ++c) {
    if (tokens[c] > tokens[c - 1] && tokens[c] < tokens[checkpointCount]) list.push_back(c);
    if (c == 1 && tokens[c] <= tokens[0]) list.push_back(c);
  }
  return list;
}

unsigned chapterStartingAt(const Reader& reader, unsigned checkpoint) {
  for (unsigned chapter = 1; chapter <= reader.edition.chapterCount; ++chapter) {
    if (reader.edition.boundaries[chapter - 1] == checkpoint) return chapter;
  }
  return 0;
}

void checkHelpPage(BookWalk& walk, std::vector<CheckFailure>& failures) {
  const Reader& reader = walk.reader();
  const LineStart after = checkpointStart(reader, 1);
  const std::size_t before = failures.size();
  if (reader.layout.composer.forcedLineEnds != 0) {
    walk.fail(LineStart{}, "a line of the help page is cut at 80 cells: no break opportunity in it");
  }
  for (unsigned row = 1; row <= rows; ++row) {
    if (walk.shownStart(row) == after) {
      if (row < rows) walk.fail(LineStart{}, "the help page fills " + std::to_string(row) + " rows, not 25");
      break;
    }
    if (walk.shownStart(row).tokenNumber > after.tokenNumber || row == rows) {
      walk.fail(LineStart{}, walk.shownStart(row).tokenNumber < after.tokenNumber
                                 ? "the help page runs past one screen of 25 rows"
                                 : "chapter 1 does not begin on a line of its own after the help page");
      break;
    }
  }
  // The help page is the same at every setting: its failures are told once.
  for (std::size_t i = before; i < failures.size(); ++i) failures[i].setting = CheckSetting{0, 0, reader.settings.notesMode};
}

class Walk {
 public:
  Walk(BookWalk& walk, CheckScope scope)
      : walk_(walk),
        scope_(scope),
        checkpoints_(distinctCheckpoints(walk.reader())),
        endCode_(endCodeToken(walk.reader().book)) {}

  WalkCounts run() {
    if (scope_ == CheckScope::Whole && !firstScreen()) return counts_;
    while (!walk_.ended()) {
      reportMissedOnScreen();
      if (atCheckpoint() && !checkpointTop()) return counts_;
      if (walk_.atEnd()) break;
      ++counts_.screens;
      if (scope_ == CheckScope::Whole && !(tryScreen() && pageDownAndBack())) return counts_;
      const unsigned special = scope_ == CheckScope::Whole ? specialRowOnScreen() : 0;
      const unsigned checkpoint = checkpointOnScreen();
      if (!(special > 0      ? moveDown(special)
            : checkpoint > 0 ? alignToCheckpoint()
                             : walk_.press("PgDn", walk_.top() + rows, "PgDn"))) {
        return counts_;
      }
    }
    // Down cannot bring a line of the last screen up: there the line start is enough. A
    // checkpoint after the last line's start is never sought for a screen.
    for (; next_ < checkpoints_.size(); ++next_) {
      const LineStart start = checkpointStart(reader(), checkpoints_[next_]);
      const bool unused = walk_.linesRead() > 0 && isAfter(start, walk_.lineStartOf(walk_.linesRead() - 1));
      if (!unused && !readForward(checkpoints_[next_])) reportMissed(checkpoints_[next_]);
    }
    endOfBook();
    counts_.lines = walk_.linesRead();
    return counts_;
  }

 private:
  const Reader& reader() const { return walk_.reader(); }
  LineStart topStart() const { return walk_.lineStartOf(walk_.top()); }

  // Checkpoints left over rest just before the end code. When the book's last line begins
  // there, after a line break, it holds nothing but the end code, so the state it begins in
  // cannot show: only its place must be the checkpoint's.
  bool beginsAt(const LineStart& line, unsigned checkpoint) const {
    const LineStart start = checkpointStart(reader(), checkpoint);
    if (start.tokenNumber + 1 != endCode_) return line == start;
    return line.tokenNumber == start.tokenNumber && line.charsRemaining == start.charsRemaining;
  }

  bool readForward(unsigned checkpoint) const {
    for (std::size_t line = 0; line < walk_.linesRead(); ++line) {
      if (beginsAt(walk_.lineStartOf(line), checkpoint)) return true;
    }
    return false;
  }

  bool firstScreen() {
    return walk_.pressRefused("PgUp", "PgUp at the first screen of the book") &&
           walk_.pressRefused("Up", "Up at the first screen of the book");
  }

  // The row of the next checkpoint's line on the screen, 0 when it is not there below the top.
  unsigned checkpointOnScreen() {
    if (next_ >= checkpoints_.size()) return 0;
    for (unsigned row = 1; row < rows && walk_.top() + row < walk_.linesRead(); ++row) {
      if (beginsAt(walk_.lineStartOf(walk_.top() + row), checkpoints_[next_])) return row;
    }
    return 0;
  }

  void reportMissed(unsigned checkpoint) {
    walk_.fail(checkpointStart(reader(), checkpoint), "no line begins at checkpoint " + std::to_string(checkpoint) +
                                                          " when reading forward: a seek there restarts elsewhere");
  }

  // Checkpoints up to the screen's last row that no row begins at, at the top or below it.
  void reportMissedOnScreen() {
    const std::size_t last = std::min(walk_.top() + rows, walk_.linesRead()) - 1;
    while (next_ < checkpoints_.size()) {
      const LineStart start = checkpointStart(reader(), checkpoints_[next_]);
      if (isAfter(start, walk_.lineStartOf(last))) return;
      for (std::size_t line = walk_.top(); line <= last; ++line) {
        if (beginsAt(walk_.lineStartOf(line), checkpoints_[next_])) return;
      }
      reportMissed(checkpoints_[next_++]);
    }
  }

  // Down brings a row of the screen to the top, unless the end of the book comes first.
  bool moveDown(unsigned rowsDown) {
    for (unsigned row = rowsDown; row > 0 && !walk_.atEnd(); --row) {
      if (!walk_.press("Down", walk_.top() + 1, "Down")) return false;
    }
    return true;
  }

  bool alignToCheckpoint() { return moveDown(checkpointOnScreen()); }

  // Lines whose start a redisplay cannot simply resume at, or in which a note opens: each is
  // brought to the top and redisplayed there.
  bool special(std::size_t line) const {
    return (walk_.lineStartOf(line).formatState & (NoteStyle | ContinuationLine)) || walk_.showsNoteOpening(line);
  }

  // The first special row below the top and before the next checkpoint's line.
  unsigned specialRowOnScreen() {
    const unsigned checkpoint = checkpointOnScreen();
    for (unsigned row = 1; row < rows && walk_.top() + row < walk_.linesRead(); ++row) {
      if (checkpoint > 0 && row >= checkpoint) return 0;
      if (special(walk_.top() + row)) return row;
    }
    return 0;
  }

  bool atCheckpoint() const {
    return next_ < checkpoints_.size() && beginsAt(topStart(), checkpoints_[next_]);
  }

  bool checkpointTop() {
    const unsigned checkpoint = checkpoints_[next_++];
    const std::size_t top = walk_.top();
    if (!walk_.press("M Enter", top, "the margins dialog closed with Enter at checkpoint " + std::to_string(checkpoint))) {
      return false;
    }
    const unsigned chapter = chapterStartingAt(reader(), checkpoint);
    if (scope_ == CheckScope::Quick || chapter == 0) return true;
    homeCheck_ = HomeCheck{chapter, top};
    if (chapter < 2 || top < rows) return true;
    // End from the last line of the chapter before shows the 25 lines before this one.
    if (!walk_.press("Up", top - 1, "Up at the first line of chapter " + std::to_string(chapter))) return false;
    if (!walk_.press("End", top - rows, "End in chapter " + std::to_string(chapter - 1))) return false;
    if (walk_.shownStart(rows) != walk_.lineStartOf(top)) {
      walk_.fail(walk_.lineStartOf(top), "End in chapter " + std::to_string(chapter - 1) +
                                             " does not end just before the next chapter's first line");
      return false;
    }
    return walk_.press("PgDn", top, "PgDn after End");
  }

  // The screen's other ways, each ending back on this screen.
  bool tryScreen() {
    const std::size_t top = walk_.top();
    const FormatState format = topStart().formatState;
    if (special(top) || counts_.screens % 4 == 0) {
      const std::string where = (format & NoteStyle)            ? " with the top inside a note"
                                : (format & ContinuationLine)   ? " with the top on a continued verse line"
                                : walk_.showsNoteOpening(top) ? " with a note opening in the top row"
                                                                : "";
      if (!walk_.press("M Enter", top, "the margins dialog closed with Enter" + where)) return false;
      if (!walk_.press("' '", top, "plain characters shown and hidden again" + where)) return false;
      if ((format & NoteStyle) && !hideNoteAtTop()) return false;
    }
    if (top > 0) {
      if (!walk_.press("Up", top - 1, "Up")) return false;
      if (!walk_.press("Down", top, "Down after Up")) return false;
      if (!walk_.press("Down", top + 1, "Down")) return false;
      if (!walk_.press("Up", top, "Up after Down")) return false;
    }
    return true;
  }

  // With the top inside a note, N and 0 N hide it: the screen starts with the line holding the
  // note's opening code. N then shows the notes again, and Up and Down come back to the top.
  bool hideNoteAtTop() {
    const LineStart start = topStart();
    const std::optional<LineStart> opening = noteOpeningBefore(reader().book, start);
    if (!opening) {
      walk_.fail(start, "the top row begins inside a note, but no note opens before it");
      return false;
    }
    for (const char* keys : {"N", "0 N"}) {
      const std::size_t top = walk_.top();
      walk_.pressElsewhere(keys);
      if (walk_.ended()) break;
      if (isAfter(walk_.shownStart(0), *opening) || !isAfter(walk_.shownStart(1), *opening)) {
        walk_.fail(start, std::string(keys) + " with the top inside a note does not start at the line holding the note");
        return false;
      }
      walk_.pressElsewhere("N");
      if (!walk_.pressToReadLine("Up", std::string(keys) + ", N and Up with the top inside a note")) return false;
      if (walk_.top() > top) {
        walk_.fail(start, std::string(keys) + ", N and Up with the top inside a note show a line after it");
        return false;
      }
      if (!moveDown(static_cast<unsigned>(top - walk_.top()))) return false;
    }
    return true;
  }

  // Reaching the end of the book shows its last line, the one that the end code ends.
  void lastLineShown(std::string_view way) {
    if (endCode_ == 0 || walk_.afterLastShown().tokenNumber == endCode_) return;
    walk_.fail(walk_.afterLastShown(), std::string(way) + " reaches the end of the book before its last line is shown");
  }

  // PgDn and PgUp come back to this screen; at a chapter's first screen Home does too.
  bool pageDownAndBack() {
    const std::size_t top = walk_.top();
    if (!walk_.press("PgDn", top + rows, "PgDn")) return false;
    if (!walk_.press("PgUp", top, "PgUp after PgDn")) return false;
    if (homeCheck_.chapter == 0) return true;
    const HomeCheck check = homeCheck_;
    homeCheck_ = {};
    if (!walk_.press("PgDn", top + rows, "PgDn after PgUp")) return false;
    if (walk_.atEnd() || chapterAt(reader(), topStart()) != check.chapter) return walk_.press("PgUp", top, "PgUp");
    const std::string chapter = " in chapter " + std::to_string(check.chapter);
    return walk_.press("Home", check.firstLine, "Home" + chapter) &&
           walk_.press("Home", check.firstLine, "Home again" + chapter);
  }

  bool pageBackFromTheEnd() {
    const std::size_t top = walk_.top();
    return walk_.press("PgUp", top < rows ? 0 : top - rows, "PgUp at the end of the book");
  }

  // The end of the book is reached by PgDn, then by Down from the screen before, and by End.
  void endOfBook() {
    if (walk_.ended()) return;
    lastLineShown("Reading forward by PgDn and Down");
    if (scope_ == CheckScope::Whole &&
        !(walk_.pressRefused("PgDn", "PgDn at the end of the book") &&
          walk_.pressRefused("Down", "Down at the end of the book") &&
          walk_.pressRefused("End", "End at the end of the book"))) {
      return;
    }
    if (walk_.top() == 0 || !pageBackFromTheEnd() || !moveDown(rows)) return;
    lastLineShown("Down");
    if (scope_ == CheckScope::Quick || walk_.top() == 0 || !pageBackFromTheEnd()) return;
    const unsigned last = reader().edition.chapterCount;
    if (chapterAt(reader(), topStart()) != last) return;
    const std::size_t lines = walk_.linesRead();
    if (!walk_.press("End", lines < rows ? 0 : lines - rows, "End in the last chapter")) return;
    if (!walk_.atEnd()) {
      walk_.fail(topStart(), "End in the last chapter does not reach the end of the book");
      return;
    }
    lastLineShown("End");
  }

  struct HomeCheck {
    unsigned chapter = 0;
    std::size_t firstLine = 0;
  };

  BookWalk& walk_;
  CheckScope scope_;
  std::vector<unsigned> checkpoints_;
  std::uint32_t endCode_;
  std::size_t next_ = 0;
  HomeCheck homeCheck_{};
  WalkCounts counts_{};
};

}  // namespace

WalkCounts checkLayout(const std::string& folder, const Edition& edition, CheckSetting setting, CheckScope scope,
                       bool withHelpPage, std::vector<CheckFailure>& failures) {
  BookWalk walk(folder, edition, setting, failures);
  if (withHelpPage) checkHelpPage(walk, failures);
  if (!walk.begin()) return {};
  return Walk(walk, scope).run();
}

}  // namespace txr::press
