// An element's id is its id attribute, or the name of an a element as older books write it.
#include "press/epub/content_documents.h"

namespace txr::press {
namespace {

// Parses a content document at its first request and answers later ones from documents_. Both root
// and elementById go through load, which takes the text from the container, parses it and has the
// tree walked in document order to fill the id index. Where two elements share an id, emplace
// keeps the first. The indexed nodes point into the tree held by the same Document, so the two
// must live together.
void indexIds(xmlNode* node, std::map<std::string, xmlNode*>& ids) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    std::optional<std::string> id = attribute(node, "id");
    if (!id && localName(node) == "a") id = attribute(node, "name");
    if (id) ids.emplace(*id, node);
    indexIds(node->children, ids);
  }
}

}  // namespace

ContentDocuments::Document* ContentDocuments::load(const std::string& path, std::vector<std::string>& warnings) {
  if (const auto found = documents_.find(path); found != documents_.end()) return found->second.xml ? &found->second : nullptr;
  // The empty entry goes in before the read, so a failure is remembered: a later call finds no xml
  // and returns null without a second warning.
  Document& document = documents_[path];
  std::string error;
  const std::optional<std::string> text = container_.read(path, error);
  if (!text) {
    warnings.push_back(error);
    return nullptr;
  }
  bool notUtf8 = false;
  document.xml = parser_.parseXhtml(*text, path, error, notUtf8);
  if (notUtf8 && refusal_.empty()) refusal_ = path + ": " + error;
  if (!document.xml) {
    warnings.push_back(path + (error.empty() ? " cannot be read as XHTML" : " " + error) + " and is left out");
    return nullptr;
  }
  indexIds(xmlDocGetRootElement(document.xml.get()), document.ids);
  return &document;
}

xmlNode* ContentDocuments::root(const std::string& path, std::vector<std::string>& warnings) {
  Document* document = load(path, warnings);
  return document ? xmlDocGetRootElement(document->xml.get()) : nullptr;
}

xmlNode* ContentDocuments::elementById(const std::string& path, const std::string& id, std::vector<std::string>& warnings) {
  Document* document = load(path, warnings);
  if (!document) return nullptr;
  const auto found = document->ids.find(id);
  return found == document->ids.end() ? nullptr : found->second;
}

}  // namespace txr::press
