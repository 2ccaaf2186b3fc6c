// F asks for a word and shows its first occurrence in the book (or the first after the
// current screen); A shows the next occurrence after the last one found.
#pragma once

#include "commands/dialogs.h"
#include "core/command_outcome.h"

namespace txr {

inline constexpr PromptText notFoundMessage{"Not Found!"};
inline constexpr PromptText noFurtherMessage{"No further occurrences."};

CommandOutcome findWord(Reader& reader, KeyEvent key);
CommandOutcome findAgain(Reader& reader, KeyEvent key);

}  // namespace txr
