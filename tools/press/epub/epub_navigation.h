// The chapters of an EPUB: the table of contents of its navigation document (EPUB 3) or of
// its NCX (EPUB 2), each entry a title and the place in a content document where it starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "press/epub/epub_container.h"
#include "press/epub/epub_package.h"

namespace txr::press {

struct NavigationPoint {
  std::string title;     // blanks collapsed
  std::string path;      // the content document
  std::string fragment;  // the element's id, empty for the document's start
  std::string tableFile;       // the navigation document or NCX that lists it
  std::uint32_t tableLine = 0;
};

// In reading order, nested entries after their parent; empty when the book has no table of
// contents that can be read, with a warning saying so.
std::vector<NavigationPoint> readNavigation(EpubContainer& container, XmlParser& parser, const EpubPackage& package,
                                            std::vector<std::string>& warnings);

}  // namespace txr::press
