// The flag is not a setting: it lasts until toggled again or the run ends, and the layout
// applies it to each row as the row is shown.
#include "commands/plain_characters.h"

#include "commands/position_memory.h"
#include "core/reader.h"

namespace txr {

CommandOutcome plainCharactersCommand(Reader& reader, KeyEvent) {
  reader.commands.plainCharacters = !reader.commands.plainCharacters;
  return redisplayAtTop(reader);
}

}  // namespace txr
