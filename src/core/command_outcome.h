// How a command ends, the handlers of the key tables, and how a run of the command loop
// ends. The layout and every command subsystem speak these terms, so they live below them.
#pragma once

#include <cstdint>

#include "core/key_table.h"
#include "platform/input_devices.h"

namespace txr {

struct Reader;

enum class OutcomeKind : std::uint8_t { Stay, Resume, Chain, Exit };

// The exit menu's code for "Exit as above; retain current colours for DOS".
inline constexpr std::uint8_t exitKeepingColours = 'c';

// Why the command loop is left: a command chose an exit, or the input has ended for good
// (a headless script used up), when the run stops where it stands and no exit path runs.
enum class ExitReason : std::uint8_t { ExitCommand, InputEnded };

// How a command ends: keep the screen and read the next event, return to the layout, run the
// command of the key that closed a display, or leave with an exit code (0 quit, 1 exit after
// saving, exitKeepingColours exit keeping the colours).
struct CommandOutcome {
  OutcomeKind kind = OutcomeKind::Stay;
  std::uint8_t exitCode = 0;
  KeyEvent chainedKey{};
  ExitReason exitReason = ExitReason::ExitCommand;

  static CommandOutcome stay() { return {OutcomeKind::Stay, 0, {}}; }
  static CommandOutcome resume() { return {OutcomeKind::Resume, 0, {}}; }
  static CommandOutcome chain(KeyEvent key) { return {OutcomeKind::Chain, 0, key}; }
  static CommandOutcome exit(std::uint8_t code) { return {OutcomeKind::Exit, code, {}}; }
  static CommandOutcome inputEnded() { return {OutcomeKind::Exit, 0, {}, ExitReason::InputEnded}; }
};

using CommandHandler = CommandOutcome (*)(Reader&, KeyEvent);

using KeyTable = KeyTableOf<CommandHandler>;

enum class CommandLoopResult : std::uint8_t { Continue, Exit };

}  // namespace txr
