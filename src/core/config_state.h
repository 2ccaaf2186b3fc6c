// The configuration file's state: the attributes the file was found with, whether it has
// been loaded, and the store of the user's bookmarks, bodies one after another.
#pragma once

#include <array>
#include <cstdint>

namespace txr {

inline constexpr std::uint16_t noConfigFile = 0xFFFF;
inline constexpr std::uint16_t bookmarkStoreBytes = 8512;

struct BookmarkList {
  std::array<std::uint8_t, bookmarkStoreBytes> store{};
  std::uint16_t count = 0;
  std::uint16_t bytesInUse = 0;
};

struct ConfigState {
  std::uint16_t configAttributes = noConfigFile;
  bool configLoaded = false;
  BookmarkList bookmarks{};
};

}  // namespace txr
