// The book source an EPUB becomes, line by line, and for each stretch of a line the file and
// line of the EPUB it came from, so that a refusal of the source names the place in the book.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "press/source/display_stream.h"

namespace txr::press {

struct EpubPlace {
  std::uint32_t file = 0;  // index into the files the lines came from
  std::uint32_t line = 0;
};

class SourceLines {
 public:
  std::uint32_t fileIndex(const std::string& path);

  // Starts a line with markup of its own ("^ ", "@chapter ...").
  void startLine(std::string_view markup, EpubPlace place);
  void blankLine();
  // Text in the inline markup's terms: its marks escaped, a mark that would open the line
  // made literal, and its place noted.
  void appendText(std::string_view text, EpubPlace place);
  // Inline markup as it stands: "_", "{", "}", "\\" at a line's end.
  void appendMarkup(std::string_view markup);

  std::size_t size() const { return lines_.size(); }
  void truncate(std::size_t size) { lines_.resize(size); }
  bool lastIsBlank() const { return lines_.empty() || lines_.back().text.empty(); }
  std::string text() const;
  // "OEBPS/ch1.xhtml:12", the place a position of the source came from.
  std::string placeOf(SourcePosition at) const;

 private:
  struct Mark {
    std::uint32_t column;  // the first column the place holds for
    EpubPlace place;
  };
  struct Line {
    std::string text;
    std::uint32_t characters = 0;
    bool textStarted = false;  // a character of text has been written after the markup
    std::vector<Mark> marks;
  };
  std::vector<Line> lines_;
  std::vector<std::string> files_;
};

}  // namespace txr::press
