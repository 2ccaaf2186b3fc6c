// Each written line opens the italics it inherits and closes those it leaves open, so that
// every source line stands alone; blanks are trimmed at line ends and inside a note's braces,
// and a note or italics with nothing in them are left out.
#include "press/epub/inline_run.h"

#include <algorithm>

namespace txr::press {
namespace {

// Collects the inline content of a block as a flat sequence of pieces (text, italics switches,
// note braces, line breaks) and writes it out as source lines. text() already collapses blanks
// within what it is given, while the trimming that depends on neighbours waits until lines() has
// cut the pieces at the breaks. write() then goes through those lines and carries the italics
// state from one to the next. The stored pieces are not changed by writing, so changes such as
// dropLeading must come before it.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

// At a line's start, after a note's opening brace or after a blank, with italics switches between.
bool InlineRun::followsBlank(const std::vector<Piece>& line) {
  // Only text and an opening brace decide. For "a ", an italics switch and " b", the look back
  // passes the switch and finds the blank, so the second one is dropped.
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    if (it->kind == Kind::Text) return it->text.ends_with(' ');
    if (it->kind == Kind::NoteOpen) return true;
  }
  return true;
}

void InlineRun::text(std::string_view text, EpubPlace place, bool keepBlanks) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (!keepBlanks && isBlank(c)) {
      if (out.empty() || out.back() != ' ') out += ' ';
    } else {
      out += c == '\t' ? ' ' : c;
    }
  }
  if (out.empty()) return;
  // Text joins the previous piece only when both come from the same line, so that each piece keeps
  // a true place. At the seam one blank is left: "a " and " b" give "a b".
  if (!pieces_.empty() && pieces_.back().kind == Kind::Text && pieces_.back().place.line == place.line) {
    std::string& last = pieces_.back().text;
    if (!keepBlanks && last.ends_with(' ') && out.starts_with(' ')) out.erase(0, 1);
    last += out;
    return;
  }
  pieces_.push_back({Kind::Text, std::move(out), place});
}

// How many line breaks end the run, blank text between them not counted; 2 for an empty run.
unsigned InlineRun::trailingBreaks() const {
  unsigned breaks = 0;
  for (auto it = pieces_.rbegin(); it != pieces_.rend() && breaks < 2; ++it) {
    if (it->kind == Kind::Break) {
      ++breaks;
    } else if (it->kind != Kind::Text || it->text.find_first_not_of(' ') != std::string::npos) {
      return breaks;
    }
  }
  // Also reached when the run holds nothing but blanks and breaks, so endLine and emptyLine add no
  // break before the first real content.
  return 2;
}

void InlineRun::endLine() {
  if (trailingBreaks() == 0) lineBreak();
}

// Tops the run up to two breaks: two after text, one after a single break, none after an empty
// line.
void InlineRun::emptyLine() {
  for (unsigned breaks = trailingBreaks(); breaks < 2; ++breaks) lineBreak();
}

bool InlineRun::hasText() const {
  for (const Piece& piece : pieces_) {
    if (piece.kind == Kind::Text && piece.text.find_first_not_of(' ') != std::string::npos) return true;
  }
  return false;
}

// Blanks between stars do not count, so "* * *" is a star line, but "**" is too short. A break
// anywhere rules it out, while italics and note braces are ignored.
bool InlineRun::isStarLine() const {
  std::string stars;
  for (const Piece& piece : pieces_) {
    if (piece.kind == Kind::Break) return false;
    if (piece.kind != Kind::Text) continue;
    for (const char c : piece.text) {
      if (c != ' ') stars += c;
    }
  }
  return stars == "\u2042" || (stars.size() >= 3 && stars.find_first_not_of('*') == std::string::npos);
}

// Only the first text that is not blank is examined. With the marker "[3]", a note that starts
// "[3] See" or "3. See" is left with " See", whose blank lines() trims later.
void InlineRun::dropLeading(std::string_view marker) {
  for (Piece& piece : pieces_) {
    if (piece.kind != Kind::Text) continue;
    const std::size_t start = piece.text.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    std::string_view text = std::string_view(piece.text).substr(start);
    std::string_view bare = marker;
    if (bare.size() >= 2 && (bare.front() == '[' || bare.front() == '(')) bare = bare.substr(1, bare.size() - 2);
    for (std::string_view candidate : {marker, bare}) {
      if (candidate.empty() || !text.starts_with(candidate)) continue;
      std::size_t end = candidate.size();
      if (end < text.size() && (text[end] == '.' || text[end] == ')' || text[end] == ']')) ++end;
      // The marker must end at a blank or at the end of the piece, so the marker "3" does not eat
      // into "3rd".
      if (end == text.size() || text[end] == ' ') {
        // The new string is built before the assignment, which matters because text is a view into
        // the very string being replaced.
        piece.text = std::string(text.substr(end));
        return;
      }
    }
    return;
  }
}

EpubPlace InlineRun::place() const {
  for (const Piece& piece : pieces_) {
    if (piece.kind == Kind::Text) return piece.place;
  }
  return {};
}

// The pieces cut at line breaks, with blanks trimmed and empty notes and italics left out.
std::vector<std::vector<InlineRun::Piece>> InlineRun::lines() const {
  std::vector<std::vector<Piece>> out(1);
  for (const Piece& piece : pieces_) {
    if (piece.kind == Kind::Break) {
      out.emplace_back();
      continue;
    }
    std::vector<Piece>& line = out.back();
    if (piece.kind == Kind::Text) {
      std::string text = piece.text;
      // Text that is all blanks finds no other character, and the min turns that into erasing the
      // whole of it. It is then not stored, so a note holding only blanks leaves its two braces
      // side by side for the test below.
      if (followsBlank(line)) text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
      if (!text.empty()) line.push_back({Kind::Text, std::move(text), piece.place});
      continue;
    }
    const Kind opener = piece.kind == Kind::NoteClose ? Kind::NoteOpen : Kind::Italics;
    // For italics this also joins neighbours: a switch off directly followed by a switch on
    // cancels out, and the two stretches become one.
    if ((piece.kind == Kind::NoteClose || piece.kind == Kind::Italics) && !line.empty() && line.back().kind == opener) {
      line.pop_back();  // nothing between the two
      continue;
    }
    if (piece.kind == Kind::NoteClose) {
      while (!line.empty() && line.back().kind == Kind::Text && line.back().text.ends_with(' ')) {
        line.back().text.pop_back();
        if (line.back().text.empty()) line.pop_back();
      }
    }
    line.push_back(piece);
  }
  for (std::vector<Piece>& line : out) {
    // Goes back from the line's end until some text is left, past italics switches. It stops at a
    // closing brace, before which blanks were already removed. Text emptied here stays in the
    // line, which is why write() tests for empty pieces.
    for (auto it = line.rbegin(); it != line.rend() && it->kind != Kind::NoteClose; ++it) {
      if (it->kind != Kind::Text) continue;
      while (it->text.ends_with(' ')) it->text.pop_back();
      if (!it->text.empty()) break;
    }
  }
  return out;
}

void InlineRun::write(SourceLines& lines, std::string_view markup, RunLines kind) const {
  bool italics = false;
  bool lineOpen = false;
  bool stanzaBreak = false;
  for (const std::vector<Piece>& line : this->lines()) {
    bool hasText = false;
    for (const Piece& piece : line) hasText = hasText || (piece.kind == Kind::Text && !piece.text.empty());
    if (!hasText) {
      // A line without text is not written, but its switches still count, or the italics of the
      // following lines would be reversed.
      for (const Piece& piece : line) italics = italics != (piece.kind == Kind::Italics);
      // Blank lines are written only between lines of verse: none before the first, one for
      // several empty lines in a row, and none at the end, since it waits for the next line with
      // text.
      stanzaBreak = kind == RunLines::Verse && lineOpen;
      continue;
    }
    // The backslash goes on the end of the line before, once it is known that another follows, so
    // the last line gets none.
    if (lineOpen && kind == RunLines::Joined) lines.appendMarkup("\\");
    if (stanzaBreak) lines.blankLine();
    stanzaBreak = false;
    lines.startLine(markup, place());
    lineOpen = true;
    // Italics that span a break are written on both sides of it: a switch, "a", a break, "b" and a
    // switch give "_a_" and then "_b_".
    if (italics) lines.appendMarkup("_");
    for (const Piece& piece : line) {
      switch (piece.kind) {
        case Kind::Text: lines.appendText(piece.text, piece.place); break;
        case Kind::Italics:
          lines.appendMarkup("_");
          italics = !italics;
          break;
        case Kind::NoteOpen: lines.appendMarkup("{"); break;
        case Kind::NoteClose: lines.appendMarkup("}"); break;
        case Kind::Break: break;
      }
    }
    if (italics) lines.appendMarkup("_");
  }
}

}  // namespace txr::press
