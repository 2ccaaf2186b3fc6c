// Columns count characters, as the book source's refusals do, from 1 at a line's start.
#include "press/epub/source_lines.h"

#include <algorithm>


namespace txr::press {
namespace {

// Builds the book source line by line and leads a position in it back to a file and line of the
// EPUB. Text and markup are added to the last line only; text is escaped on the way in, while
// markup goes in as given. Each piece of text first leaves a mark with the column where it starts,
// and placeOf searches those marks. A line's character count must therefore grow with its text,
// added backslashes included, or later marks name wrong columns.
constexpr std::string_view inlineMarks = "\\_{}";
constexpr std::string_view lineOpeningMarks = "#^>@-*";

std::uint32_t characterCount(std::string_view text) {
  return static_cast<std::uint32_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::uint32_t SourceLines::fileIndex(const std::string& path) {
  const auto found = std::find(files_.begin(), files_.end(), path);
  if (found != files_.end()) return static_cast<std::uint32_t>(found - files_.begin());
  files_.push_back(path);
  return static_cast<std::uint32_t>(files_.size() - 1);
}

void SourceLines::startLine(std::string_view markup, EpubPlace place) {
  Line line;
  line.text = std::string(markup);
  line.characters = characterCount(markup);
  line.marks.push_back({1, place});
  lines_.push_back(std::move(line));
}

void SourceLines::blankLine() {
  if (!lastIsBlank()) lines_.emplace_back();
}

void SourceLines::appendText(std::string_view text, EpubPlace place) {
  if (lines_.empty()) startLine("", place);
  Line& line = lines_.back();
  line.marks.push_back({line.characters + 1, place});
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Blanks do not start the text, so a mark after leading blanks is still escaped. On a fresh
    // line "#a_b" becomes "\#a\_b", six characters, while a later "#" stays bare.
    const bool opening = !line.textStarted && c != ' ' && lineOpeningMarks.find(c) != std::string_view::npos;
    if (opening || inlineMarks.find(c) != std::string_view::npos) {
      line.text += '\\';
      ++line.characters;
    }
    if (c != ' ') line.textStarted = true;
    line.text += c;
    if ((c & 0xC0) != 0x80) ++line.characters;
  }
}

void SourceLines::appendMarkup(std::string_view markup) {
  if (lines_.empty()) return;
  lines_.back().text += markup;
  lines_.back().characters += characterCount(markup);
}

std::string SourceLines::text() const {
  std::size_t size = 0;
  for (const Line& line : lines_) size += line.text.size() + 1;
  std::string out;
  out.reserve(size);
  for (const Line& line : lines_) (out += line.text) += '\n';
  return out;
}

std::string SourceLines::placeOf(SourcePosition at) const {
  if (at.line == 0 || at.line > lines_.size() || lines_[at.line - 1].marks.empty()) return "the book";
  const std::vector<Mark>& marks = lines_[at.line - 1].marks;
  EpubPlace place = marks.front().place;
  for (const Mark& mark : marks) {
    // Marks stand in rising column order, so the last one not past the position wins: with marks
    // at 1, 3 and 9, column 8 takes the place noted at 3. Column 0 counts as 1.
    if (mark.column <= std::max<std::uint32_t>(at.column, 1)) place = mark.place;
  }
  const std::string& file = place.file < files_.size() ? files_[place.file] : "the book";
  return file + ":" + std::to_string(place.line);
}

}  // namespace txr::press
