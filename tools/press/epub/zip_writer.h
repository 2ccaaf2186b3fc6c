// Writes a ZIP container in memory through libzip: the EPUBs of the generator and the tests.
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

// The entries in order, exactly as named; empty when libzip refuses them.
std::vector<std::uint8_t> zipArchive(const std::vector<ZipEntry>& entries);

}  // namespace txr::press
