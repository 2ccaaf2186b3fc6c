// Small EPUBs for the tests, zipped from the fixture files beside this one: the container,
// the package, the table of contents and the stylesheet they share, and one chapter each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "press/epub/epub_import.h"
#include "press/epub/zip_writer.h"

namespace txr::press::testing {

std::string fixture(const std::string& name);

// The shared files with `chapter` (a fixture's name) as OEBPS/text/chapter.xhtml, then `extra`.
std::vector<ZipEntry> fixtureBook(const std::string& chapter, const std::vector<ZipEntry>& extra = {});

// The entry of that name replaced, or added when there is none.
std::vector<ZipEntry> withEntry(std::vector<ZipEntry> entries, ZipEntry entry);

struct ImportedEpub {
  EpubImport import;
  std::vector<std::string> warnings;
};
ImportedEpub importEntries(const std::vector<ZipEntry>& entries, EpubOptions options = {});

// The book source an EPUB became, from its first line after the header.
std::string sourceBody(const EpubImport& import);

// A grey PNG, or a JPEG, of that size, light in its left half and dark in its right.
std::string pngImage(unsigned width, unsigned height);
std::string jpegImage(unsigned width, unsigned height);

}  // namespace txr::press::testing
