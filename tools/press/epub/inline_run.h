// The inline content of one block of an EPUB as the walk over its markup gathers it: text with
// its places, italics switched on and off, notes opened and closed, and line breaks; written
// out as book source lines once the block is complete, so that its blanks can be trimmed and
// an empty block or a row of stars recognised.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "press/epub/source_lines.h"

namespace txr::press {

enum class RunLines : std::uint8_t {
  Joined,    // one paragraph: its line breaks end source lines with a backslash
  Separate,  // every line a source line of its own (centred, right-aligned)
  Verse,     // lines of a poem: an empty line between two is a stanza break
};

class InlineRun {
 public:
  // Blanks collapse to one space unless `keepBlanks` (preformatted text).
  void text(std::string_view text, EpubPlace place, bool keepBlanks = false);
  void italics() { pieces_.push_back({Kind::Italics, {}, {}}); }
  void noteOpen() { pieces_.push_back({Kind::NoteOpen, {}, {}}); }
  void noteClose() { pieces_.push_back({Kind::NoteClose, {}, {}}); }
  void lineBreak() { pieces_.push_back({Kind::Break, {}, {}}); }
  // Ends the line unless nothing stands on it yet (a block's end in verse).
  void endLine();
  // An empty line after this one (a stanza's end).
  void emptyLine();
  void append(const InlineRun& other) { pieces_.insert(pieces_.end(), other.pieces_.begin(), other.pieces_.end()); }

  bool hasText() const;
  // Only stars (and blanks): "* * *", "***", "⁂".
  bool isStarLine() const;
  // Leaves out a note's own marker ("[3]", "3.") where its text begins.
  void dropLeading(std::string_view marker);
  EpubPlace place() const;
  void clear() { pieces_.clear(); }

  // Each source line starts with `markup` ("", "> ", "^ ").
  void write(SourceLines& lines, std::string_view markup, RunLines kind) const;

 private:
  enum class Kind : std::uint8_t { Text, Italics, NoteOpen, NoteClose, Break };
  struct Piece {
    Kind kind;
    std::string text;
    EpubPlace place;
  };
  std::vector<std::vector<Piece>> lines() const;
  static bool followsBlank(const std::vector<Piece>& line);
  unsigned trailingBreaks() const;
  std::vector<Piece> pieces_;
};

}  // namespace txr::press
