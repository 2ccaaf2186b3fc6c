// Lays the blocks of a book's body out as a display stream: paragraphs joined by paragraph
// breaks, lines ended by line breaks, blank source lines as empty rows, and a boundary at
// every chapter start where a checkpoint can stand.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "press/source/chapter_list.h"
#include "press/source/display_stream.h"

namespace txr::press {

enum class LineKind : std::uint8_t { Centred, RightAligned, Verse };

class BodyBuilder {
 public:
  // Text before the first chapter heading becomes a chapter of its own with this title; an
  // empty one is no title, as an empty @chapter line is, so that a written source says it.
  explicit BodyBuilder(std::string frontMatterTitle) {
    if (!frontMatterTitle.empty()) frontMatterTitle_ = std::move(frontMatterTitle);
  }

  void blankLine() { ++blankLines_; }
  void paragraph(std::span<const DisplayItem> text, bool quotation, SourcePosition at);
  void line(LineKind kind, std::span<const DisplayItem> text, SourcePosition at);
  void rule(SourcePosition at);
  void stars(SourcePosition at);
  void poemStart(SourcePosition at);
  void poemEnd(SourcePosition at);
  // Refused while a style or a note is open, since the layout could not restart there.
  std::optional<SourceError> chapter(std::optional<std::string> title, SourcePosition at);

  // Ends the body: a body without chapter headings is one chapter.
  void finish();
  DisplayStream& stream() { return stream_; }
  ChapterList& chapters() { return chapters_; }

 private:
  enum class Last : std::uint8_t { Nothing, Prose, Lines };
  void endOpenLine(SourcePosition at);
  void emptyRows(unsigned count, SourcePosition at);
  void append(std::span<const DisplayItem> text);
  void code(std::uint8_t byte, SourcePosition at) { stream_.push_back(codeItem(byte, at)); }

  DisplayStream stream_;
  ChapterList chapters_;
  Last last_ = Last::Nothing;
  unsigned blankLines_ = 0;
  std::optional<std::string> frontMatterTitle_;
  std::uint8_t styleBits_ = 0;  // italics, quotation, poetry and note that are on
};

}  // namespace txr::press
