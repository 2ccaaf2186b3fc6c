// The navigation document's table of contents is its nav element of type toc: an ordered list
// whose items hold a link; an item without a link only groups the ones below it. The NCX has
// navPoints, each a label and a content source, nested the same way.
#include "press/epub/epub_navigation.h"

#include <functional>

#include "press/epub/xml_document.h"
#include "press/source/ascii_text.h"

namespace txr::press {
namespace {

// Turns a book's table of contents into one flat list of points in document order. readNavigation
// picks the source: the navigation document first, and the NCX when that gave no point.
// readTocList and readNavPoints walk the two nested forms and hand each entry to addPoint, which
// resolves its link against the table's own file. The search below goes depth first through a
// node, its later siblings and their descendants, so where it starts decides how far it reaches; a
// null start finds nothing.
xmlNode* findElement(xmlNode* node, const std::function<bool(xmlNode*)>& wanted) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (wanted(node)) return node;
    if (xmlNode* found = findElement(node->children, wanted)) return found;
  }
  return nullptr;
}

// An entry is dropped when it has no title or when its link leads out of the container, where
// resolveHref gives an empty path.
void addPoint(const std::string& from, const xmlNode* entry, const std::string& title, const std::string& href,
              std::vector<NavigationPoint>& points) {
  const std::string path = resolveHref(from, href);
  if (path.empty() || title.empty()) return;
  points.push_back({title, path, fragmentOf(href), from, lineOf(entry)});
}

// The link is added as it is met and the nested list read when its turn comes, so children follow
// a parent whose link stands first. A null list adds nothing.
void readTocList(xmlNode* list, const std::string& from, std::vector<NavigationPoint>& points) {
  for (xmlNode* item = list ? list->children : nullptr; item; item = item->next) {
    if (item->type != XML_ELEMENT_NODE || localName(item) != "li") continue;
    for (xmlNode* child = item->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      const std::string name = localName(child);
      if (name == "a") addPoint(from, child, collapseBlanks(textOf(child)), attribute(child, "href").value_or(""), points);
      if (name == "ol" || name == "ul") readTocList(child, from, points);
    }
  }
}

void readNavPoints(xmlNode* parent, const std::string& from, std::vector<NavigationPoint>& points) {
  for (xmlNode* point = parent ? parent->children : nullptr; point; point = point->next) {
    if (point->type != XML_ELEMENT_NODE || localName(point) != "navpoint") continue;
    std::string title;
    std::string href;
    // Label and content may come in either order, so the point is added only after all children
    // are seen, and before the recursion, which keeps a parent ahead of its nested points.
    for (xmlNode* child = point->children; child; child = child->next) {
      if (localName(child) == "navlabel") title = collapseBlanks(textOf(child));
      if (localName(child) == "content") href = attribute(child, "src").value_or("");
    }
    addPoint(from, point, title, href, points);
    readNavPoints(point, from, points);
  }
}

// Null means no table from this source; the caller goes on without it.
XmlDocument readDocument(EpubContainer& container, XmlParser& parser, const std::string& path,
                         std::vector<std::string>& warnings) {
  std::string error;
  const std::optional<std::string> text = container.read(path, error);
  if (!text) {
    warnings.push_back("the table of contents cannot be read: " + error);
    return nullptr;
  }
  bool notUtf8 = false;  // said by the warning: the book reads on without its table of contents
  XmlDocument document = parser.parseXhtml(*text, path, error, notUtf8);
  if (!document && !error.empty()) warnings.push_back("the table of contents cannot be read: " + path + " " + error);
  return document;
}

}  // namespace

std::vector<NavigationPoint> readNavigation(EpubContainer& container, XmlParser& parser, const EpubPackage& package,
                                            std::vector<std::string>& warnings) {
  std::vector<NavigationPoint> points;
  if (package.navigation) {
    if (XmlDocument document = readDocument(container, parser, *package.navigation, warnings)) {
      xmlNode* toc = findElement(xmlDocGetRootElement(document.get()),
                                 [](xmlNode* node) { return localName(node) == "nav" && hasSemantic(node, "toc"); });
      // The search starts at the children of the nav: started at the nav itself, it would run on
      // into the siblings after it and could return a list from another nav.
      xmlNode* list = toc ? findElement(toc->children, [](xmlNode* node) { return localName(node) == "ol"; }) : nullptr;
      readTocList(list, *package.navigation, points);
    }
  }
  // Reached also when the navigation document exists but could not be read, has no toc list, or
  // lost all its entries in addPoint.
  if (points.empty() && package.ncx) {
    if (XmlDocument document = readDocument(container, parser, *package.ncx, warnings)) {
      xmlNode* map = findElement(xmlDocGetRootElement(document.get()), [](xmlNode* node) { return localName(node) == "navmap"; });
      readNavPoints(map, *package.ncx, points);
    }
  }
  if (points.empty()) warnings.push_back("the book has no table of contents; each content document starts a chapter");
  return points;
}

}  // namespace txr::press
