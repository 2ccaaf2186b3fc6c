// No parse option loads a DTD or substitutes entities, so a document can neither reach the
// network nor expand entities it defines itself; libxml2's own limits bound what remains.
// libxml2 gives a text node the line where its first piece of text ended, so the parse notes
// in the node's application field the line where the text begins.
#include "press/epub/xml_document.h"

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/uri.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "press/source/ascii_text.h"
#include "press/source/text_encoding.h"

namespace txr::press {
namespace {

constexpr std::string_view opsNamespace = "http://www.idpf.org/2007/ops";
constexpr int xmlOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
constexpr int htmlOptions =
    HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER | HTML_PARSE_NOIMPLIED;

std::string_view withoutPrefix(const xmlChar* name) {
  const std::string_view text(reinterpret_cast<const char*>(name));
  const std::size_t colon = text.rfind(':');
  return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

void charactersWithStartLine(void* context, const xmlChar* characters, int length) {
  xmlSAX2Characters(context, characters, length);
  const auto* parser = static_cast<xmlParserCtxtPtr>(context);
  xmlNode* text = parser->node ? parser->node->last : nullptr;
  if (!text || text->type != XML_TEXT_NODE || text->_private || !parser->input) return;
  const long newlines = std::count(characters, characters + length, '\n');
  const long line = std::max<long>(1, parser->input->line - newlines);
  text->_private = reinterpret_cast<void*>(static_cast<std::uintptr_t>(line));
}

// The parser's callbacks for text note where each text node begins.
void noteTextLines(xmlParserCtxtPtr parser) {
  if (parser->sax->characters == xmlSAX2Characters) parser->sax->characters = charactersWithStartLine;
  if (parser->sax->ignorableWhitespace == xmlSAX2Characters) parser->sax->ignorableWhitespace = charactersWithStartLine;
}

// libxml2 halts a parse nested deeper than its own limit and the HTML parser keeps what it
// read, so the text below would be lost without a word: the HTML parse stops short of that
// depth and the document is left out, with a warning. No book nests its elements this deep.
constexpr int maxNesting = 200;

void startElementWithinNesting(void* context, const xmlChar* name, const xmlChar** attributes) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  if (parser->nodeNr >= maxNesting) {
    parser->_private = parser;  // marks the parse as stopped for its depth
    xmlStopParser(parser);
    return;
  }
  xmlSAX2StartElement(context, name, attributes);
}

void ignoreMessage(void*, const char*, ...) {}

// A document that is not well-formed is refused at its first fatal error, which names the
// line: reading on would only raise more errors, each formatted and copied by libxml2.
void stopAtFatalError(void* context, xmlErrorPtr error) {
  if (error && error->level == XML_ERR_FATAL) xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// libxml2 reports some faults (an encoding it cannot convert, say) on its own channel rather
// than the parser's, which prints them to standard error; a parse keeps that channel quiet,
// and the fault reaches the user as the press's own refusal.
class QuietLibxml {
 public:
  QuietLibxml() : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, ignoreMessage);
  }
  ~QuietLibxml() { xmlSetGenericErrorFunc(context_, handler_); }
  QuietLibxml(const QuietLibxml&) = delete;
  QuietLibxml& operator=(const QuietLibxml&) = delete;

 private:
  xmlGenericErrorFunc handler_;
  void* context_;
};

// The parse is given no name: libxml2 copies the name into every error it raises (twice), and
// a hostile document raises one for nearly every byte. The document takes the name as its URL
// afterwards, just as the parser would have given it.
XmlDocument named(xmlDoc* document, const std::string& name) {
  if (document && !document->URL) document->URL = xmlPathToURI(reinterpret_cast<const xmlChar*>(name.c_str()));
  return XmlDocument(document);
}

int sizeOf(std::string_view text) { return static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX)); }

void appendText(const xmlNode* node, std::string& out) {
  for (const xmlNode* child = node; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      out += reinterpret_cast<const char*>(child->content);
    } else if (child->type == XML_ELEMENT_NODE) {
      appendText(child->children, out);
    }
  }
}

}  // namespace

XmlParser::XmlParser() : xml_(xmlNewParserCtxt()), html_(htmlNewParserCtxt()) {
  if (xml_) {
    noteTextLines(xml_);
    xml_->sax->serror = stopAtFatalError;
  }
  if (html_) {
    noteTextLines(html_);
    if (html_->sax->startElement == xmlSAX2StartElement) html_->sax->startElement = startElementWithinNesting;
  }
}

XmlParser::~XmlParser() {
  if (xml_) xmlFreeParserCtxt(xml_);
  if (html_) htmlFreeParserCtxt(html_);
}

XmlDocument XmlParser::parseXml(std::string_view text, const std::string& name, std::string& error) {
  if (!xml_) {
    error = "out of memory";
    return nullptr;
  }
  const QuietLibxml quiet;
  XmlDocument document = named(xmlCtxtReadMemory(xml_, text.data(), sizeOf(text), nullptr, nullptr, xmlOptions), name);
  if (!document) {
    const xmlError* problem = xmlCtxtGetLastError(xml_);
    error = problem ? "line " + std::to_string(problem->line) + ": " + lowerAscii(problem->message ? problem->message : "")
                    : "not well-formed XML";
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
  }
  return document;
}

XmlDocument XmlParser::parseXhtml(std::string_view text, const std::string& name, std::string& error, bool& notUtf8) {
  notUtf8 = false;
  if (XmlDocument document = parseXml(text, name, error)) return document;
  error.clear();
  // The HTML parser reads the bytes as UTF-8 and raises an error for each stray one; a
  // document that is not UTF-8 is refused here at its first, as a book source would be.
  if (const std::optional<EncodingFault> fault = findEncodingFault(text)) {
    error = "line " + std::to_string(fault->at.line) + ": " + (fault->utf16 ? "UTF-16 that is not well-formed XML" : "malformed UTF-8");
    notUtf8 = true;
    return nullptr;
  }
  if (!html_) return nullptr;
  const QuietLibxml quiet;
  html_->_private = nullptr;
  XmlDocument document = named(htmlCtxtReadMemory(html_, text.data(), sizeOf(text), nullptr, "UTF-8", htmlOptions), name);
  if (html_->_private) {
    error = "nests its elements more than " + std::to_string(maxNesting) + " deep";
    return nullptr;
  }
  return document;
}

std::string localName(const xmlNode* node) {
  if (!node || !node->name) return {};
  return lowerAscii(withoutPrefix(node->name));
}

std::optional<std::string> attribute(const xmlNode* node, std::string_view name) {
  if (!node || node->type != XML_ELEMENT_NODE) return std::nullopt;
  for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
    if (lowerAscii(withoutPrefix(attr->name)) != name) continue;
    std::string value;
    appendText(attr->children, value);
    return value;
  }
  return std::nullopt;
}

std::string semanticsOf(const xmlNode* node) {
  std::string words = " ";
  if (!node || node->type != XML_ELEMENT_NODE) return words;
  for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
    const std::string name = lowerAscii(reinterpret_cast<const char*>(attr->name));
    const bool epubType = name == "epub:type" || (name == "type" && attr->ns && attr->ns->href &&
                                                  std::string_view(reinterpret_cast<const char*>(attr->ns->href)) == opsNamespace);
    if (!epubType && name != "role") continue;
    std::string value;
    appendText(attr->children, value);
    for (std::size_t start = 0; start < value.size();) {
      const std::size_t end = std::min(value.find_first_of(" \t\n\r", start), value.size());
      std::string word = lowerAscii(std::string_view(value).substr(start, end - start));
      if (word.starts_with("doc-")) word.erase(0, 4);
      if (!word.empty()) words += word + " ";
      start = end + 1;
    }
  }
  return words;
}

bool hasSemantic(const xmlNode* node, std::string_view word) {
  return semanticsOf(node).find(" " + std::string(word) + " ") != std::string::npos;
}

std::string textOf(const xmlNode* node) {
  std::string out;
  if (node) appendText(node->children, out);
  return out;
}

std::string classesOf(const xmlNode* node) {
  const std::optional<std::string> value = attribute(node, "class");
  std::string out = " ";
  if (!value) return out;
  for (const char c : lowerAscii(*value)) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (out.back() != ' ') out += ' ';
  return out;
}

bool hasClassWord(const xmlNode* node, std::string_view word) {
  return classesOf(node).find(" " + std::string(word) + " ") != std::string::npos;
}

std::uint32_t lineOf(const xmlNode* node) {
  if (node && node->type == XML_TEXT_NODE && node->_private) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(node->_private));
  }
  const long line = node ? xmlGetLineNo(node) : 0;
  return line > 0 ? static_cast<std::uint32_t>(line) : 0;
}

}  // namespace txr::press
