// The notes of an EPUB: links that refer to a footnote or endnote (epub:type noteref, a target
// of type footnote or endnote, or a note marker such as "[3]" linking into a notes section),
// and for each the element that holds the note's text, which the book then shows at the
// reference instead of where it stands.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "press/epub/content_documents.h"

namespace txr::press {

struct NoteReference {
  const xmlNode* text = nullptr;  // the element that holds the note
  std::string marker;             // the reference's own text, "[3]", left out of the note
};

class NoteIndex {
 public:
  void build(const std::vector<std::string>& spine, ContentDocuments& documents, std::vector<std::string>& warnings);
  const NoteReference* referenceAt(const xmlNode* link) const;
  bool isNoteText(const xmlNode* element) const { return texts_.contains(element); }

 private:
  std::map<const xmlNode*, NoteReference> references_;
  std::set<const xmlNode*> texts_;
};

// True for the text of a note marker: up to three digits or marks (*, †), or one letter, in
// brackets or not.
bool looksLikeNoteMarker(std::string_view text);
// True when the element lies inside `ancestor` (or is it).
bool liesInside(const xmlNode* element, const xmlNode* ancestor);

}  // namespace txr::press
