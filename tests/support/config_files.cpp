/*
 * Builds a settings record in memory field by field, and moves whole files between disk and byte
 * vectors in binary mode, so that the bytes a test writes are the bytes it reads back.
 */
#include "support/config_files.h"

#include <fstream>
#include <iterator>

#include "core/settings_block.h"
#include "platform/little_endian.h"

namespace txr::testing {

std::vector<std::uint8_t> settingsRecord(const TestSettings& settings) {
  // The braces list the first three bytes, not a size: with the default settings they are 2, 12,
  // 12.
  std::vector<std::uint8_t> bytes{2, settings.leftMargin, settings.rightMargin};
  appendLe16(bytes, settings.scrollSpeed);
  bytes.push_back(settings.notesMode);
  for (const DacColour& colour : defaultPaletteBlock.registers) {
    bytes.insert(bytes.end(), {colour.red, colour.green, colour.blue});
  }
  return bytes;
}

void writeConfigFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace txr::testing
