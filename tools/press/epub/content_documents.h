// The content documents of an EPUB, parsed once and kept, with the elements of each by id:
// a note's reference and its text may stand in different documents.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "press/epub/epub_container.h"
#include "press/epub/xml_document.h"

namespace txr::press {

class ContentDocuments {
 public:
  ContentDocuments(EpubContainer& container, XmlParser& parser) : container_(container), parser_(parser) {}

  // The document's root element, read at the first call; null for one that cannot be read
  // (with a warning).
  xmlNode* root(const std::string& path, std::vector<std::string>& warnings);
  // The element with this id in the document, if it was read and has one.
  xmlNode* elementById(const std::string& path, const std::string& id, std::vector<std::string>& warnings);
  // The first document read that is not UTF-8, and where: its text cannot be left out unseen, so
  // the book is refused. Empty while every document read so far is UTF-8.
  const std::string& refusal() const { return refusal_; }

 private:
  struct Document {
    XmlDocument xml;
    std::map<std::string, xmlNode*> ids;
  };
  Document* load(const std::string& path, std::vector<std::string>& warnings);

  EpubContainer& container_;
  XmlParser& parser_;
  std::map<std::string, Document> documents_;
  std::string refusal_;
};

}  // namespace txr::press
