// Feeds arbitrary bytes to the EPUB reader: bytes that start as a ZIP container are the whole
// EPUB; any others are the one content document (and style sheet) of a small EPUB made around
// them, so that the markup path is reached without a container to guess. Refusals are fine,
// crashes and sanitizer reports are not; the book source it writes must read as one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "parsed_source_check.h"
#include "press/epub/epub_import.h"
#include "press/epub/zip_writer.h"

namespace {

std::vector<std::uint8_t> epubAround(const std::string& document) {
  const std::string container =
      "<?xml version=\"1.0\"?><container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
      "<rootfile full-path=\"package.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles></container>";
  const std::string package =
      "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
      "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Fuzz</dc:title><dc:creator>F</dc:creator></metadata>"
      "<manifest><item id=\"c\" href=\"c.xhtml\" media-type=\"application/xhtml+xml\"/>"
      "<item id=\"s\" href=\"s.css\" media-type=\"text/css\"/></manifest><spine><itemref idref=\"c\"/></spine></package>";
  // Stored, not compressed: a compressor's state for each input would cost more than the reading.
  return txr::press::zipArchive({{"mimetype", "application/epub+zip", true},
                                 {"META-INF/container.xml", container, true},
                                 {"package.opf", package, true},
                                 {"c.xhtml", document, true},
                                 {"s.css", document, true}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // libzip dates every entry through mktime, which reads the zone file each time unless TZ
  // names a zone.
  [[maybe_unused]] static const bool zoneNamed = setenv("TZ", "UTC", 0) == 0;
  std::vector<std::uint8_t> bytes(data, data + size);
  if (size < 2 || data[0] != 'P' || data[1] != 'K') {
    bytes = epubAround(std::string(data, data + size));
  }
  // An input of odd length is read with characters without a code replaced: each input is read
  // once, the cost of a second reading for every refused one, and both readings are fuzzed.
  const bool replace = size % 2 == 1;
  std::vector<std::string> warnings;
  const txr::press::EpubImport epub = txr::press::importEpub(std::move(bytes), {{}, replace}, warnings);
  if (epub.source) txr::fuzz::checkParsedSource(*epub.source);
  return 0;
}
