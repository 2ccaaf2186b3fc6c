// A note's text is its target element when that is a block (an aside, a list item, a
// paragraph), else the block around the target (a paragraph that starts with the anchor).
// A marker that links to a heading or to the block around the link itself is no note: a
// contents list or a cross-reference. References are taken in reading order, so a link inside
// the text of a note found before it is that note's way back, not a note of its own.
#include "press/epub/epub_notes.h"

#include <algorithm>
#include <cctype>

#include "press/epub/epub_package.h"
#include "press/source/ascii_text.h"

namespace txr::press {
namespace {

constexpr std::string_view noteBlocks[] = {"aside", "li", "p", "div", "dd", "section", "td", "blockquote", "footer"};
constexpr std::string_view noteKinds[] = {"footnote", "endnote", "rearnote", "note"};

bool isNoteBlock(const xmlNode* node) {
  const std::string name = localName(node);
  return std::find(std::begin(noteBlocks), std::end(noteBlocks), name) != std::end(noteBlocks);
}

bool isHeading(const xmlNode* node) {
  const std::string name = localName(node);
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

bool holdsHeading(const xmlNode* node) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && (isHeading(child) || holdsHeading(child))) return true;
  }
  return false;
}

bool isOfNoteKind(const xmlNode* node) {
  for (; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
    for (std::string_view kind : noteKinds) {
      if (hasSemantic(node, kind)) return true;
    }
  }
  return false;
}

const xmlNode* nextElement(const xmlNode* node) {
  for (node = node->next; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) return node;
  }
  return nullptr;
}

const xmlNode* noteTextOf(const xmlNode* target) {
  if (localName(target) == "dt") {
    const xmlNode* definition = nextElement(target);
    return definition && localName(definition) == "dd" ? definition : nullptr;
  }
  for (const xmlNode* node = target; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
    const std::string name = localName(node);
    if (name == "body" || name == "html") return nullptr;
    if (isNoteBlock(node)) return node;
  }
  return nullptr;
}

template <typename Visit>
void forEachLink(xmlNode* node, const Visit& visit) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (localName(node) == "a" && attribute(node, "href")) visit(node);
    forEachLink(node->children, visit);
  }
}

}  // namespace

bool looksLikeNoteMarker(std::string_view text) {
  std::string marker = collapseBlanks(text);
  if (marker.size() >= 2 && std::string_view("[(").find(marker.front()) != std::string_view::npos &&
      std::string_view("])").find(marker.back()) != std::string_view::npos) {
    marker = marker.substr(1, marker.size() - 2);
  }
  if (marker.empty()) return false;
  const bool digits = marker.size() <= 3 && std::all_of(marker.begin(), marker.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  const bool letter = marker.size() == 1 && std::isalpha(static_cast<unsigned char>(marker[0]));
  const bool marks = marker.size() <= 9 && (marker == "*" || marker == "**" || marker == "***" || marker.starts_with("\u2020") ||
                                            marker.starts_with("\u2021") || marker.starts_with("\u00A7"));
  return digits || letter || marks;
}

bool liesInside(const xmlNode* element, const xmlNode* ancestor) {
  for (; element; element = element->parent) {
    if (element == ancestor) return true;
  }
  return false;
}

void NoteIndex::build(const std::vector<std::string>& spine, ContentDocuments& documents, std::vector<std::string>& warnings) {
  for (const std::string& path : spine) {
    forEachLink(documents.root(path, warnings), [&](xmlNode* link) {
      const std::string href = attribute(link, "href").value_or("");
      const std::string fragment = fragmentOf(href);
      const std::string targetPath = resolveHref(path, href);
      if (fragment.empty() || targetPath.empty()) return;
      const xmlNode* target = documents.elementById(targetPath, fragment, warnings);
      if (!target) return;
      const std::string marker = collapseBlanks(textOf(link));
      const bool declared = hasSemantic(link, "noteref") || isOfNoteKind(target);
      const bool marked = looksLikeNoteMarker(marker) && !isHeading(target);
      const xmlNode* text = declared || marked ? noteTextOf(target) : nullptr;
      if (!text || liesInside(link, text) || isHeading(text) || (!declared && holdsHeading(text))) return;
      // A link inside a note found before it is the note's link back to its reference.
      for (const xmlNode* earlier : texts_) {
        if (liesInside(link, earlier)) return;
      }
      references_[link] = {text, marker};
      texts_.insert(text);
    });
  }
}

const NoteReference* NoteIndex::referenceAt(const xmlNode* link) const {
  const auto found = references_.find(link);
  return found == references_.end() ? nullptr : &found->second;
}

}  // namespace txr::press
