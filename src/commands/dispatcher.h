// The command dispatcher: the layout calls it whenever a screen is complete; it reads an
// event, looks its scan code up in the main key table and runs the command.
#pragma once

#include <cstdint>

#include "commands/key_table.h"
#include "platform/input_devices.h"

namespace txr {

struct Reader;

enum class OutcomeKind : std::uint8_t { Stay, Resume, Chain, Exit };

// How a command ends: keep the screen and read the next event, return to the layout, run the
// command of the key that closed a display, or leave with an exit code (0 quit, 1 exit after
// saving, 'c' exit keeping the colours).
struct CommandOutcome {
  OutcomeKind kind = OutcomeKind::Stay;
  std::uint8_t exitCode = 0;
  KeyEvent chainedKey{};

  static CommandOutcome stay() { return {OutcomeKind::Stay, 0, {}}; }
  static CommandOutcome resume() { return {OutcomeKind::Resume, 0, {}}; }
  static CommandOutcome chain(KeyEvent key) { return {OutcomeKind::Chain, 0, key}; }
  static CommandOutcome exit(std::uint8_t code) { return {OutcomeKind::Exit, code, {}}; }
};

using CommandHandler = CommandOutcome (*)(Reader&, KeyEvent);

using KeyTable = KeyTableOf<CommandHandler>;

const KeyTable& mainKeyTable();

enum class CommandLoopResult : std::uint8_t { Continue, Exit };

// Runs commands until one returns to the layout; the exit code is left in the reader.
CommandLoopResult runCommand(Reader& reader);
CommandOutcome dispatchKey(Reader& reader, KeyEvent key);
CommandOutcome beepCommand(Reader& reader, KeyEvent key);

}  // namespace txr
