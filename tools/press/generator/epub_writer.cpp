// The mimetype entry comes first and uncompressed, as readers of EPUBs expect.
#include "press/generator/epub_writer.h"

#include "press/epub/zip_writer.h"

namespace txr::press {
namespace {

// Builds the files of an EPUB in memory and packs them into one zip archive. One pass over the
// chapters writes the manifest, the spine and the table of contents together, and a second wraps
// each chapter's markup in a full document. The container names the package by its path in the
// archive, while links inside the package and the documents are relative to the OEBPS folder, so
// moving a file means changing both its entry and its links.
const char* container =
    "<?xml version=\"1.0\"?>\n<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "<rootfiles><rootfile full-path=\"OEBPS/package.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles>\n"
    "</container>\n";
const char* stylesheet = "p.centred { text-align: center }\np.signature { text-align: right }\n";

// Title and body are pasted in as they are, with no escaping, so callers must pass well-formed
// XHTML.
std::string document(const std::string& title, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
         "xmlns:epub=\"http://www.idpf.org/2007/ops\">\n<head><title>" + title +
         "</title><link rel=\"stylesheet\" href=\"book.css\" type=\"text/css\"/></head>\n<body>\n" + body + "</body>\n</html>\n";
}

// The manifest, the contents list and the archive entries all take the file name from here, which
// keeps them in step; index 0 gives chapter1.xhtml.
std::string chapterName(std::size_t index) { return "chapter" + std::to_string(index + 1) + ".xhtml"; }

}  // namespace

std::vector<std::uint8_t> writeEpub(const EpubText& book) {
  std::string manifest;
  std::string spine;
  std::string toc;
  for (std::size_t c = 0; c < book.chapters.size(); ++c) {
    const std::string id = "c" + std::to_string(c + 1);
    manifest += "<item id=\"" + id + "\" href=\"" + chapterName(c) + "\" media-type=\"application/xhtml+xml\"/>\n";
    // The spine refers to a chapter by its manifest id, so both use the same string, and its order
    // is the reading order.
    spine += "<itemref idref=\"" + id + "\"/>\n";
    toc += "<li><a href=\"" + chapterName(c) + "\">" + book.chapters[c].title + "</a></li>\n";
  }
  const std::string package =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
      "unique-identifier=\"id\">\n<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n<dc:identifier id=\"id\">generated</dc:identifier>\n"
      "<dc:title>" + book.title + "</dc:title>\n<dc:creator>" + book.author + "</dc:creator>\n<dc:date>" + book.date +
      "</dc:date>\n</metadata>\n<manifest>\n<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
      "properties=\"nav\"/>\n<item id=\"css\" href=\"book.css\" media-type=\"text/css\"/>\n" + manifest +
      "</manifest>\n<spine>\n" + spine + "</spine>\n</package>\n";
  // The true marks the mimetype entry as the uncompressed one, and it must stay first in the list.
  std::vector<ZipEntry> entries{{"mimetype", "application/epub+zip", true},
                                {"META-INF/container.xml", container},
                                {"OEBPS/package.opf", package},
                                {"OEBPS/nav.xhtml", document("Contents", "<nav epub:type=\"toc\"><ol>\n" + toc + "</ol></nav>\n")},
                                {"OEBPS/book.css", stylesheet}};
  for (std::size_t c = 0; c < book.chapters.size(); ++c) {
    entries.push_back({"OEBPS/" + chapterName(c), document(book.chapters[c].title, book.chapters[c].text)});
  }
  return zipArchive(entries);
}

}  // namespace txr::press
