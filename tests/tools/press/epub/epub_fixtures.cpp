// The fixtures are read from the source tree next to this file.
#include "tools/press/epub/epub_fixtures.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <jpeglib.h>

#include "tools/press/press_test_support.h"

namespace txr::press::testing {

// Builds the archives and images the EPUB tests feed to the importer. A test starts from
// fixtureBook, may swap or add entries with withEntry, and hands the list to importEntries, which
// zips and imports it; sourceBody then cuts the header off the resulting text. The two image
// functions encode the same grey pattern with libjpeg and libpng and return the file's bytes in a
// string, ready to be an entry. Fixture paths come from __FILE__, so the source tree must still be
// where it was compiled.
std::string fixture(const std::string& name) {
  return readTextFile((std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string());
}

// The chapter's fixture changes but its name in the archive does not, so one package file serves
// them all. The mimetype entry comes first, as EPUB requires, so extra entries go at the end.
std::vector<ZipEntry> fixtureBook(const std::string& chapter, const std::vector<ZipEntry>& extra) {
  std::vector<ZipEntry> entries{
      {"mimetype", "application/epub+zip", true},
      {"META-INF/container.xml", fixture("container.xml")},
      {"OEBPS/package.opf", fixture("package.opf")},
      {"OEBPS/nav.xhtml", fixture("nav.xhtml")},
      {"OEBPS/styles/book.css", fixture("book.css")},
      {"OEBPS/text/chapter.xhtml", fixture(chapter)},
      {"OEBPS/text/notes.xhtml", fixture("notes.xhtml")},
  };
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

std::vector<ZipEntry> withEntry(std::vector<ZipEntry> entries, ZipEntry entry) {
  for (ZipEntry& existing : entries) {
    if (existing.name == entry.name) {
      // Replaced in its old place, so the archive's order holds. The return must follow at once,
      // because the entry has been moved from.
      existing = std::move(entry);
      return entries;
    }
  }
  entries.push_back(std::move(entry));
  return entries;
}

ImportedEpub importEntries(const std::vector<ZipEntry>& entries, EpubOptions options) {
  ImportedEpub imported;
  imported.import = importEpub(zipArchive(entries), options, imported.warnings);
  return imported;
}

std::string sourceBody(const EpubImport& import) {
  const std::string text = import.lines.text();
  // The header ends at the first empty line: "a\n\nb\n\nc" gives "b\n\nc". Without one the whole
  // text comes back.
  const std::size_t body = text.find("\n\n");
  return body == std::string::npos ? text : text.substr(body + 2);
}

namespace {

std::vector<std::uint8_t> halvedGreys(unsigned width, unsigned height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  // The left half is light and the right half dark; at width 5, columns 0 and 1 are light.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % width < width / 2 ? 230 : 20;
  return pixels;
}

}  // namespace

std::string jpegImage(unsigned width, unsigned height) {
  std::vector<std::uint8_t> pixels = halvedGreys(width, height);
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error handler must be set before the compressor is created, since creating it can already
  // report errors.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one itself, and the caller must free it.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that is set first.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < height) {
    JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.next_scanline) * width;
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Finishing flushes the last bytes and settles buffer and size, so neither is read before it.
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

std::string pngImage(unsigned width, unsigned height) {
  std::vector<std::uint8_t> pixels = halvedGreys(width, height);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  // With no memory to write to, this call only works out the size; the second one writes.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

}  // namespace txr::press::testing
