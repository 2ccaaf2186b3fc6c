// An EPUB's package: container.xml names the package document, whose metadata give title,
// author and date, whose manifest names every resource, and whose spine gives the reading
// order. Books with DRM are refused: their content is encrypted.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "press/epub/epub_container.h"
#include "press/epub/xml_document.h"

namespace txr::press {

struct ManifestItem {
  std::string path;  // in the container
  std::string mediaType;
  std::string properties;  // one blank around each word
};

struct EpubPackage {
  std::string path;  // of the package document
  std::string title, author, date;
  std::uint32_t titleLine = 0, authorLine = 0, dateLine = 0;  // in the package document
  std::map<std::string, ManifestItem> manifest;               // by id
  std::vector<std::string> spine;                             // content documents in reading order
  std::optional<std::string> navigation;                      // the EPUB 3 navigation document
  std::optional<std::string> ncx;                             // the EPUB 2 table of contents
  std::optional<std::string> cover;                           // the cover image
};

// Nothing, with `error` set, for a book whose package cannot be read or whose text is encrypted.
std::optional<EpubPackage> readPackage(EpubContainer& container, XmlParser& parser, std::string& error);

// The container path that `href` names from the document at `from` (`from` itself for "#id"),
// without its fragment; empty for a link out of the container (another scheme, or ".." past
// its root).
std::string resolveHref(std::string_view from, std::string_view href);
// The fragment of an href ("note3" of "notes.xhtml#note3"), percent-decoded.
std::string fragmentOf(std::string_view href);

}  // namespace txr::press
