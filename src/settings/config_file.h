// The configuration file TXR314.CNF: tagged records of the settings and the bookmarks, read
// once at start-up and written whole by S and the saving exit items.
#pragma once

#include <cstdint>
#include <string_view>

#include "commands/dialogs.h"
#include "core/command_outcome.h"

namespace txr {

struct Reader;

inline constexpr std::string_view configFileName = "TXR314.CNF";
// The new file is written here and renamed over the old one once it is complete.
inline constexpr std::string_view configReplacementName = "TXR314.NEW";
inline constexpr PromptText configAccessMessage{"Cannot access configuration file TXR314.CNF; press any key"};

// The start-up steps: find the file, load it, then load the palette into the DAC.
void readConfigAtStartUp(Reader& reader);
bool loadConfig(Reader& reader);
bool saveConfig(Reader& reader);
CommandOutcome saveCommand(Reader& reader, KeyEvent key);
// Once the book is loaded: drops the bookmarks whose position lies outside its text.
void dropBookmarksOutsideBook(Reader& reader);

}  // namespace txr
