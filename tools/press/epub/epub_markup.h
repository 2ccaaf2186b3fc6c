// Writes the content documents of an EPUB as book source: paragraphs, headings as centred
// lines, centred and right-aligned blocks where the CSS says so, block quotations, verse,
// rules and star lines, italics, and each note at the place that refers to it. Chapters start
// where the table of contents points.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "press/epub/content_documents.h"
#include "press/epub/epub_notes.h"
#include "press/epub/epub_styles.h"
#include "press/epub/inline_run.h"
#include "press/epub/source_lines.h"

namespace txr::press {

struct ChapterStart {
  std::string fragment;  // the element's id; empty for the document's start
  std::string title;     // empty: the document's first heading, or none
  EpubPlace place;       // of the table of contents entry
};

class MarkupWriter {
 public:
  MarkupWriter(ContentDocuments& documents, const NoteIndex& notes, const StyleRules& styles, SourceLines& lines,
               bool replace, std::vector<std::string>& warnings)
      : documents_(documents), notes_(notes), styles_(styles), lines_(lines), replace_(replace), warnings_(warnings) {}

  void write(const std::string& path, const std::vector<ChapterStart>& chapters);
  // Characters without a code put in as their nearest plain ones.
  std::uint32_t replaced() const { return replaced_; }

 private:
  struct Context {
    Alignment alignment = Alignment::Normal;
    bool quotation = false;
    bool verse = false;
    bool preformatted = false;
  };
  struct PendingChapter {
    std::string title;
    EpubPlace place;
    bool titleFromHeading = false;
  };

  void walk(xmlNode* node, const Context& context);
  void element(xmlNode* node, const Context& context);
  void text(const xmlNode* node, const Context& context);
  void link(xmlNode* node, const Context& context);
  void note(const xmlNode* link, const NoteReference& reference);
  void verse(xmlNode* node, const Context& context);
  void flush(const Context& context, bool heading = false);
  void blockStart();
  void chapterAt(const xmlNode* node);
  std::string chapterTitle(std::string title);
  EpubPlace placeOf(const xmlNode* node);

  ContentDocuments& documents_;
  const NoteIndex& notes_;
  const StyleRules& styles_;
  SourceLines& lines_;
  bool replace_;
  std::vector<std::string>& warnings_;

  InlineRun paragraph_;
  InlineRun* run_ = &paragraph_;  // the note being gathered, or the paragraph
  unsigned italics_ = 0;          // depth of italic elements around the walk
  const xmlNode* noteLink_ = nullptr;
  std::map<std::string, ChapterStart> chapterIds_;  // of the document being written
  std::optional<PendingChapter> chapter_;           // starts before the next block
  bool bodyWritten_ = false;
  bool noteTextsSkipped_ = false;
  std::uint32_t replaced_ = 0;
};

}  // namespace txr::press
