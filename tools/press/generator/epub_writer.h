// Writes an EPUB 3 from chapters of XHTML body markup: a container, a package whose spine
// holds one document per chapter, a navigation document listing them, and a stylesheet that
// centres class "centred" and right-aligns class "signature".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace txr::press {

struct GeneratedChapter {
  std::string title;
  std::string text;  // the markup inside the document's body
};

struct EpubText {
  std::string title;
  std::string author;
  std::string date;
  std::vector<GeneratedChapter> chapters;
};

std::vector<std::uint8_t> writeEpub(const EpubText& book);

}  // namespace txr::press
