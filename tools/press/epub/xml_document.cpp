// No parse option loads a DTD or substitutes entities, so a document can neither reach the
// network nor expand entities it defines itself; libxml2's own limits bound what remains.
#include "press/epub/xml_document.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cctype>

#include "press/source/ascii_text.h"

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

XmlDocument parseXml(std::string_view text, const std::string& name, std::string& error) {
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (!context) {
    error = "out of memory";
    return nullptr;
  }
  XmlDocument document(xmlCtxtReadMemory(context, text.data(), static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX)),
                                         name.c_str(), nullptr, xmlOptions));
  if (!document) {
    const xmlError* problem = xmlCtxtGetLastError(context);
    error = problem ? "line " + std::to_string(problem->line) + ": " + lowerAscii(problem->message ? problem->message : "")
                    : "not well-formed XML";
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
  }
  xmlFreeParserCtxt(context);
  return document;
}

XmlDocument parseXhtml(std::string_view text, const std::string& name) {
  std::string ignored;
  if (XmlDocument document = parseXml(text, name, ignored)) return document;
  return XmlDocument(htmlReadMemory(text.data(), static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX)),
                                    name.c_str(), "UTF-8", htmlOptions));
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
  const long line = node ? xmlGetLineNo(node) : 0;
  return line > 0 ? static_cast<std::uint32_t>(line) : 0;
}

}  // namespace txr::press
