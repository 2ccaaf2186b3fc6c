// The configuration file TXR314.CNF: tagged records of the settings and the bookmarks, read
// once at start-up and written whole by S and the saving exit items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "commands/dialogs.h"
#include "core/command_outcome.h"

namespace txr {

struct Reader;

inline constexpr std::string_view configFileName = "TXR314.CNF";
inline constexpr std::uint8_t configBookmarkTag = 1;
inline constexpr std::uint8_t configSettingsTag = 2;
inline constexpr std::size_t configSettingsBytes = 29;
// The attribute bits that do not keep a save from replacing the file.
inline constexpr std::uint16_t configArchiveBit = 0x20;
inline constexpr PromptText configAccessMessage{"Cannot access configuration file TXR314.CNF; press any key"};

// The start-up steps: find the file, load it, then load the palette into the DAC.
void readConfigAtStartUp(Reader& reader);
bool loadConfig(Reader& reader);
// Shows the message and returns false.
bool failConfigAccess(Reader& reader);
// The whole file replaced, or where the folder takes no new file rewritten in place; a failed
// save leaves the old file as it was.
bool saveConfig(Reader& reader);
CommandOutcome saveCommand(Reader& reader, KeyEvent key);
// Once the book is loaded: drops the bookmarks whose position lies outside its text.
void dropBookmarksOutsideBook(Reader& reader);

}  // namespace txr
