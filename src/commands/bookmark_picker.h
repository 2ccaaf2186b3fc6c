// The list of bookmarks: for going to one (from \, the go-to menu and the bookmark menu), or
// for deleting, editing and going to them. Going to a bookmark puts its word's row at the
// top of the screen with the margins and notes mode it was made with, and marks the word.
#pragma once

#include <cstdint>

#include "core/command_outcome.h"

namespace txr {

enum class PickerMode : std::uint8_t { GoTo = 0, Modify = 1 };
enum class PickerEnd : std::uint8_t { WentToBookmark, Closed, InputEnded };

PickerEnd openBookmarkPicker(Reader& reader, PickerMode mode);
// How a command that opened the picker ends: the screen from the bookmark's top, or as it was.
CommandOutcome afterPicker(Reader& reader, PickerEnd end);
// The \ key: the picker for going to a bookmark; a beep when there are none.
CommandOutcome goToBookmarkCommand(Reader& reader, KeyEvent key);

}  // namespace txr
