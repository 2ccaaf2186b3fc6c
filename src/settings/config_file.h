// The configuration file TXR314.CNF: tagged records of the settings and the bookmarks, read
// once at start-up and written whole by S and the saving exit items.
#pragma once

#include <cstdint>
#include <string_view>

#include "commands/dialogs.h"
#include "commands/dispatcher.h"
#include "settings/bookmark_list.h"

namespace txr {

struct Reader;

inline constexpr std::string_view configFileName = "TXR314.CNF";
// The new file is written here and renamed over the old one once it is complete.
inline constexpr std::string_view configReplacementName = "TXR314.NEW";
inline constexpr std::uint16_t noConfigFile = 0xFFFF;
inline constexpr PromptText configAccessMessage{"Cannot access configuration file TXR314.CNF; press any key"};

struct ConfigState {
  std::uint16_t configAttributes = noConfigFile;
  bool configLoaded = false;
  BookmarkList bookmarks{};
};

// The start-up steps: find the file, load it, then load the palette into the DAC.
void readConfigAtStartUp(Reader& reader);
bool loadConfig(Reader& reader);
bool saveConfig(Reader& reader);
CommandOutcome saveCommand(Reader& reader, KeyEvent key);
// Once the book is loaded: drops the bookmarks whose position lies outside its text.
void dropBookmarksOutsideBook(Reader& reader);

}  // namespace txr
