// The main key table's reverse lookup: each scan code selects its command.
#include "startup/key_map.h"

#include <gtest/gtest.h>

#include "commands/dispatcher.h"
#include "commands/help_command.h"
#include "commands/notes_mode.h"
#include "commands/plain_characters.h"
#include "commands/position_display.h"
#include "layout/navigation_commands.h"
#include "settings/colour_editor.h"
#include "settings/config_file.h"
#include "settings/exit_menu.h"
#include "settings/margins_dialog.h"

namespace txr::testing {
namespace {

// Looks up scan codes in the main key table and compares the handler returned with the expected
// command. Several codes may share a handler, as 0x01, 0x12 and 0x10 do for exitCommand, and codes
// without a command of their own have to give beepCommand.
struct Binding {
  std::uint8_t scanCode;
  CommandHandler handler;
};

TEST(MainKeyTable, EachScanCodeSelectsItsCommandAndUnknownKeysBeep) {
  const KeyTable& table = mainKeyTable();
  // The loop below names 18 codes that select a command, so this count is what notices an entry
  // added or dropped among the others.
  ASSERT_EQ(table.scanCodes.size(), 30U);
  for (const Binding binding : {Binding{0x49, pageBack}, Binding{0x51, pageForward}, Binding{0x50, lineForward},
                                Binding{0x48, lineBack}, Binding{0x47, chapterStart}, Binding{0x4F, chapterEnd},
                                Binding{0x3B, helpCommand}, Binding{0x23, helpCommand}, Binding{0x31, cycleNotesMode},
                                Binding{0x0B, zeroPrefix}, Binding{0x01, exitCommand}, Binding{0x12, exitCommand},
                                Binding{0x10, exitCommand}, Binding{0x32, marginsCommand}, Binding{0x1F, saveCommand},
                                Binding{0x11, showPosition}, Binding{0x28, plainCharactersCommand},
                                Binding{0x20, coloursCommand},
                                Binding{0x54, beepCommand}, Binding{0x00, beepCommand}, Binding{0x1C, beepCommand},
                                Binding{0x2D, beepCommand}}) {
    // The code is widened to int for the message because a std::uint8_t would be printed as a
    // character.
    EXPECT_EQ(lookupKey(table, binding.scanCode), binding.handler) << "scan code " << int{binding.scanCode};
  }
}

}  // namespace
}  // namespace txr::testing
