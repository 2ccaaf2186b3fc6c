// Configuration files written the way the reader writes them, for tests that need settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace txr::testing {

struct TestSettings {
  std::uint8_t leftMargin = 12;
  std::uint8_t rightMargin = 12;
  std::uint16_t scrollSpeed = 4;
  std::uint8_t notesMode = 1;
};

std::vector<std::uint8_t> settingsRecord(const TestSettings& settings);
void writeConfigFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readFileBytes(const std::string& path);

}  // namespace txr::testing
