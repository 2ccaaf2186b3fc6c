// XML and XHTML documents of an EPUB through libxml2: parsed from memory without the network
// or external entities, XHTML that is not well-formed read again by the HTML parser, and the
// few questions the EPUB reader asks of a node.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace txr::press {

struct XmlDocumentDeleter {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentDeleter>;

// One XML and one HTML parser context, reused for every document of a book: setting up a
// context and its dictionary costs more than reading a small document.
class XmlParser {
 public:
  XmlParser();
  ~XmlParser();
  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;

  // Nothing, with `error` naming the line, for a document that is not well-formed.
  XmlDocument parseXml(std::string_view text, const std::string& name, std::string& error);
  // Well-formed XHTML as XML; anything else as HTML, which knows HTML's entities and forgives.
  // Nothing for a document that neither parser reads, with `error` saying why when the reason
  // is more than the markup's faults (elements nested beyond any book's, or bytes that are not
  // UTF-8, which an EPUB's documents are: then `notUtf8` is set too).
  XmlDocument parseXhtml(std::string_view text, const std::string& name, std::string& error, bool& notUtf8);

 private:
  xmlParserCtxtPtr xml_;
  xmlParserCtxtPtr html_;
};

// The element's name without a namespace prefix, in lower case.
std::string localName(const xmlNode* node);
// An attribute by local name, whatever namespace or prefix it has ("type" finds epub:type).
std::optional<std::string> attribute(const xmlNode* node, std::string_view name);
// The words of epub:type and of the role attribute, in lower case, one blank around each
// ("doc-footnote" counts as "footnote").
std::string semanticsOf(const xmlNode* node);
bool hasSemantic(const xmlNode* node, std::string_view word);
// The text of the node and all below it.
std::string textOf(const xmlNode* node);
// The space-separated words of the class attribute, in lower case, one blank around each.
std::string classesOf(const xmlNode* node);
bool hasClassWord(const xmlNode* node, std::string_view word);
// The line where an element's start tag or a text node's text begins.
std::uint32_t lineOf(const xmlNode* node);

}  // namespace txr::press
