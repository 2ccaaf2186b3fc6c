// The menu only chooses; the save is the configuration file's, and the exit path ends the
// program with the code the dispatcher hands over.
#include "settings/exit_menu.h"

#include <array>
#include <string_view>

#include "commands/dialogs.h"
#include "commands/input.h"
#include "core/command_outcome.h"
#include "core/reader.h"
#include "platform/bios_keys.h"
#include "settings/config_file.h"

namespace txr {
namespace {

// Runs the three-row exit box and turns the chosen row into a command outcome. runExitMenu owns
// the box from saving the screen region to restoring it, and returns the row's index, or nothing
// on Esc or ended input. exitCommand then gives the index its meaning, so the order of these rows
// and the tests there must change together.
constexpr std::array<std::string_view, 3> exitItems{
    "Quit: forget all changes made in this session",
    "Exit: save the current configuration",
    "Exit as above; retain current colours for DOS",
};
constexpr std::uint16_t highlightColumn = 3;
constexpr std::uint16_t highlightCells = 45;

void highlight(Reader& reader, unsigned item, std::uint8_t attribute) {
  setItemAttributes(reader, item, highlightColumn, highlightCells, attribute);
}

}  // namespace

std::optional<unsigned> runExitMenu(Reader& reader, unsigned firstItem) {
  saveRegion(reader, 1, 1, 5, 49);
  drawTopBorder(reader, 1, 1, 49);
  for (const std::string_view item : exitItems) drawTextRow(reader, 49, item);
  drawBottomBorder(reader);
  unsigned selected = firstItem;
  highlight(reader, selected, dialog_attributes::Highlight);
  while (true) {
    const KeyEvent key = readKey(reader);
    if (inputEnded(reader)) return std::nullopt;
    if (key.scanCode == keys::down.scanCode || key.scanCode == keys::up.scanCode) {
      highlight(reader, selected, dialog_attributes::Box);
      // Wraps at both ends without going below zero: Up adds 2 modulo 3, so from row 0 it gives (0
      // + 2) % 3 = 2.
      selected = key.scanCode == keys::down.scanCode ? (selected + 1) % 3 : (selected + 2) % 3;
      highlight(reader, selected, dialog_attributes::Highlight);
    } else if (key.scanCode == keys::enter.scanCode) {
      restoreRegion(reader);
      return selected;
    } else if (key.scanCode == keys::escape.scanCode) {
      restoreRegion(reader);
      return std::nullopt;
    } else {
      beep(reader);
    }
  }
}

CommandOutcome exitCommand(Reader& reader, KeyEvent key) {
  // The E key (0x12) starts on row 1; every other key starts on row 0.
  const std::optional<unsigned> item = runExitMenu(reader, key.scanCode == 0x12 ? 1 : 0);
  if (!item) return CommandOutcome::stay();
  if (*item == 0) return CommandOutcome::exit(0);
  // On failure saveConfig shows its own message, and the exit goes on either way.
  saveConfig(reader);
  return CommandOutcome::exit(*item == 1 ? 1 : exitKeepingColours);
}

}  // namespace txr
