// EPUB 2 and 3 differ in where a few things live: the author's role (opf:role, or a meta that
// refines the creator), the cover (a meta named cover, or the cover-image property) and the
// table of contents (the spine's NCX, or the manifest item with the nav property).
#include "press/epub/epub_package.h"

#include <cctype>

#include "press/epub/xml_document.h"
#include "press/source/ascii_text.h"

namespace txr::press {
namespace {

// Finds a book's package document and gathers from it what the rest of the reader needs.
// readPackage first asks encryptionFault whether the text can be read, then goes from the
// container file to the package and on through metadata, manifest and spine. That order matters:
// the cover id must be known before the manifest is walked, and the spine and its toc attribute
// refer to manifest ids. Paths go through resolveHref, so they are all relative to the container's
// root and can be compared as strings.
constexpr std::string_view containerName = "META-INF/container.xml";
// Encryption that only obfuscates embedded fonts leaves the text readable.
constexpr std::string_view fontObfuscation[] = {"http://www.idpf.org/2008/embedding", "http://ns.adobe.com/pdf/enc#RC"};

// A percent sign without two hex digits after it is kept as it stands, so "a%20b" becomes "a b"
// and "100%" stays. The digit check also keeps stoi from throwing. Decoding is a single pass:
// "%2541" gives "%41".
std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string trimmedText(const xmlNode* node) { return collapseBlanks(textOf(node)); }

// Visits in document order, a parent before its children. The walk includes the siblings after the
// starting node, so a caller that must stay inside an element passes its children.
template <typename Visit>
void forEachElement(xmlNode* node, const Visit& visit) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    visit(node);
    forEachElement(node->children, visit);
  }
}

xmlNode* firstChildNamed(xmlNode* parent, std::string_view name) {
  for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && localName(child) == name) return child;
  }
  return nullptr;
}

// An empty result means the text can be read. An encryption file that cannot be read or parsed
// refuses the book too, since nothing then shows which parts are encrypted.
std::string encryptionFault(EpubContainer& container, XmlParser& parser) {
  if (container.contains("META-INF/rights.xml")) return "the book carries DRM (META-INF/rights.xml); only DRM-free books can be pressed";
  if (!container.contains("META-INF/encryption.xml")) return {};
  std::string error;
  const std::optional<std::string> text = container.read("META-INF/encryption.xml", error);
  if (!text) return error;
  XmlDocument document = parser.parseXml(*text, "META-INF/encryption.xml", error);
  if (!document) return "META-INF/encryption.xml: " + error;
  std::string fault;
  forEachElement(xmlDocGetRootElement(document.get()), [&](xmlNode* node) {
    if (localName(node) != "encryptionmethod") return;
    const std::string algorithm = attribute(node, "algorithm").value_or("");
    bool fonts = false;
    for (std::string_view obfuscation : fontObfuscation) fonts = fonts || algorithm == obfuscation;
    // One method outside the font list is enough, and later font entries do not clear the fault. A
    // method without an algorithm counts as encryption.
    if (!fonts) fault = "the book's content is encrypted (DRM); only DRM-free books can be pressed";
  });
  return fault;
}

// The first four digits in a row: "2009-05-01" gives "2009" and "12/1998" gives "1998". Text
// shorter than four characters gives an empty string, as i + 4 is compared and nothing is
// subtracted from the unsigned size.
std::string yearOf(std::string_view date) {
  for (std::size_t i = 0; i + 4 <= date.size(); ++i) {
    bool digits = true;
    for (std::size_t k = i; k < i + 4; ++k) digits = digits && std::isdigit(static_cast<unsigned char>(date[k]));
    if (digits) return std::string(date.substr(i, 4));
  }
  return {};
}

struct Creator {
  std::string name;
  std::uint32_t line = 0;
  std::string role;  // "aut" for an author; empty when none is given
};

// The first creator whose role is author, else the first without a role, else the first.
void readMetadata(xmlNode* metadata, EpubPackage& package) {
  std::map<std::string, std::string> roles;  // creator id, role from a refining meta
  std::vector<Creator> creators;
  // Without a publication date, the first date that yields a year stays. One marked as publication
  // replaces it and ends the search: a creation date of 2005 followed by a publication date of
  // 1998 gives 1998.
  bool publicationDate = false;
  // Roles are gathered in a pass of their own because a refining meta may stand after the creator
  // it refers to. A refines of "#creator1" is stored under "creator1".
  forEachElement(metadata ? metadata->children : nullptr, [&](xmlNode* node) {
    const std::string refines = attribute(node, "refines").value_or("");
    if (localName(node) == "meta" && attribute(node, "property").value_or("") == "role" && refines.starts_with("#")) {
      roles[refines.substr(1)] = trimmedText(node);
    }
  });
  forEachElement(metadata ? metadata->children : nullptr, [&](xmlNode* node) {
    const std::string name = localName(node);
    if (name == "title" && package.title.empty()) {
      package.title = trimmedText(node);
      package.titleLine = lineOf(node);
    } else if (name == "creator" && !trimmedText(node).empty()) {
      // The creator's own role attribute wins over the refining one. An id with no refining meta
      // gives an empty role, which counts as none given.
      const std::string refined = roles[attribute(node, "id").value_or("")];
      creators.push_back({trimmedText(node), lineOf(node), attribute(node, "role").value_or(refined)});
    } else if (name == "date" && !publicationDate && (package.date.empty() || attribute(node, "event") == "publication")) {
      package.date = yearOf(trimmedText(node));
      package.dateLine = lineOf(node);
      publicationDate = attribute(node, "event") == "publication";
    }
  });
  // Writes only while the author is still empty, so the order of the three calls below is the
  // order of preference. It relies on creators with blank names having been left out above.
  const auto pick = [&](const auto& wanted) {
    for (const Creator& creator : creators) {
      if (!wanted(creator) || !package.author.empty()) continue;
      package.author = creator.name;
      package.authorLine = creator.line;
    }
  };
  pick([](const Creator& creator) { return creator.role == "aut"; });
  pick([](const Creator& creator) { return creator.role.empty(); });
  pick([](const Creator&) { return true; });
}

}  // namespace

// From "OEBPS/text/ch1.xhtml", the link "../notes.xhtml#n3" loses its fragment, joins to
// "OEBPS/text/../notes.xhtml" and ends as "OEBPS/notes.xhtml".
std::string resolveHref(std::string_view from, std::string_view href) {
  href = href.substr(0, href.find_first_of("#?"));
  if (href.empty()) return std::string(from);
  const std::size_t colon = href.find(':');
  // A colon before the first slash, or with no slash at all, ends a scheme, as in "mailto:x";
  // "a/b:c" is a path. The test comes before decoding, so an encoded colon in a file name is not
  // taken for a scheme.
  if (colon != std::string_view::npos && href.find('/') > colon) return {};
  const std::string decoded = percentDecoded(href);
  std::vector<std::string> parts;
  const std::size_t slash = from.rfind('/');
  const std::string joined =
      decoded.starts_with("/") ? decoded : std::string(slash == std::string_view::npos ? "" : from.substr(0, slash + 1)) + decoded;
  // Empty parts are skipped, which removes a leading slash and doubled ones. A start equal to the
  // size reads one last empty part, and end + 1 then ends the loop.
  for (std::size_t start = 0; start <= joined.size();) {
    const std::size_t end = std::min(joined.find('/', start), joined.size());
    const std::string part = joined.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return {};
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string path;
  for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
  return path;
}

std::string fragmentOf(std::string_view href) {
  const std::size_t hash = href.find('#');
  return hash == std::string_view::npos ? std::string() : percentDecoded(href.substr(hash + 1));
}

// The parsed document must live to the end of the function, since root, spine and the nodes
// visited point into it; the package itself keeps only copied strings.
std::optional<EpubPackage> readPackage(EpubContainer& container, XmlParser& parser, std::string& error) {
  if (std::string fault = encryptionFault(container, parser); !fault.empty()) {
    error = fault;
    return std::nullopt;
  }
  const std::optional<std::string> containerText = container.read(containerName, error);
  if (!containerText) {
    error = "no " + std::string(containerName) + ": this is no EPUB";
    return std::nullopt;
  }
  XmlDocument containerDocument = parser.parseXml(*containerText, std::string(containerName), error);
  if (!containerDocument) {
    error = std::string(containerName) + ": " + error;
    return std::nullopt;
  }
  EpubPackage package;
  forEachElement(xmlDocGetRootElement(containerDocument.get()), [&](xmlNode* node) {
    const std::string type = attribute(node, "media-type").value_or("");
    // The first rootfile with a usable path wins. One without a media type is accepted, and one
    // whose path resolves to nothing leaves the place to the next.
    if (localName(node) == "rootfile" && package.path.empty() && (type.empty() || type == "application/oebps-package+xml")) {
      package.path = resolveHref("", attribute(node, "full-path").value_or(""));
    }
  });
  if (package.path.empty()) {
    error = std::string(containerName) + " names no package document";
    return std::nullopt;
  }
  const std::optional<std::string> packageText = container.read(package.path, error);
  if (!packageText) return std::nullopt;
  XmlDocument document = parser.parseXml(*packageText, package.path, error);
  if (!document) {
    error = package.path + ": " + error;
    return std::nullopt;
  }
  xmlNode* root = xmlDocGetRootElement(document.get());
  readMetadata(firstChildNamed(root, "metadata"), package);
  std::optional<std::string> coverId;
  forEachElement(firstChildNamed(root, "metadata"), [&](xmlNode* node) {
    if (localName(node) == "meta" && attribute(node, "name").value_or("") == "cover") coverId = attribute(node, "content");
  });
  forEachElement(firstChildNamed(root, "manifest"), [&](xmlNode* node) {
    if (localName(node) != "item") return;
    // The blanks added around the properties let a search for " nav " match whole words at either
    // end of the list too.
    ManifestItem item{resolveHref(package.path, attribute(node, "href").value_or("")), attribute(node, "media-type").value_or(""),
                      " " + attribute(node, "properties").value_or("") + " "};
    if (item.path.empty()) return;
    // Navigation and cover copy the path here because the item is moved into the manifest at the
    // end. If several items qualify the last one wins, whereas for a repeated id the manifest
    // keeps the first item.
    if (item.properties.find(" nav ") != std::string::npos) package.navigation = item.path;
    const std::string id = attribute(node, "id").value_or("");
    const bool image = item.mediaType.starts_with("image/");
    if (image && (item.properties.find(" cover-image ") != std::string::npos || (coverId && id == *coverId))) package.cover = item.path;
    package.manifest.emplace(id, std::move(item));
  });
  xmlNode* spine = firstChildNamed(root, "spine");
  if (!spine) {
    error = package.path + ": the package has no spine, so the book has no reading order";
    return std::nullopt;
  }
  // The contains test keeps the lookup by [] from adding an empty item for an unknown id.
  if (const auto toc = attribute(spine, "toc"); toc && package.manifest.contains(*toc)) package.ncx = package.manifest[*toc].path;
  forEachElement(spine->children, [&](xmlNode* node) {
    // Items marked as not linear stay out of the reading order, and so do ids missing from the
    // manifest and media types other than XHTML or HTML. A missing type is let through.
    if (localName(node) != "itemref" || attribute(node, "linear").value_or("yes") == "no") return;
    const auto item = package.manifest.find(attribute(node, "idref").value_or(""));
    if (item == package.manifest.end()) return;
    const std::string& type = item->second.mediaType;
    if (type == "application/xhtml+xml" || type == "text/html" || type.empty()) package.spine.push_back(item->second.path);
  });
  if (package.spine.empty()) {
    error = package.path + ": the spine lists no content document";
    return std::nullopt;
  }
  return package;
}

}  // namespace txr::press
