// Writes a ZIP container in memory, entries stored or deflated: the EPUBs of the generator,
// the tests and the fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace txr::press {

struct ZipEntry {
  std::string name;
  std::string bytes;
  bool stored = false;  // kept uncompressed, as an EPUB's mimetype must be
};

// The entries in order, exactly as named; empty when they do not fit a ZIP container without
// its 64-bit extensions.
std::vector<std::uint8_t> zipArchive(const std::vector<ZipEntry>& entries);

}  // namespace txr::press
