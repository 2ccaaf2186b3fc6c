// The main key table is data: scan codes in table order and their commands stored in
// reverse, found by the one reverse lookup that the line editor's table shares.
#include "startup/key_map.h"

#include <array>

#include "commands/bookmark_menu.h"
#include "commands/bookmark_picker.h"
#include "commands/dispatcher.h"
#include "commands/find_command.h"
#include "commands/goto_menu.h"
#include "commands/help_command.h"
#include "commands/notes_mode.h"
#include "commands/picture_command.h"
#include "commands/plain_characters.h"
#include "commands/position_display.h"
#include "commands/position_memory.h"
#include "copy/copy_command.h"
#include "layout/auto_scroll.h"
#include "layout/navigation_commands.h"
#include "settings/colour_editor.h"
#include "settings/config_file.h"
#include "settings/exit_menu.h"
#include "settings/margins_dialog.h"

namespace txr {
namespace {

constexpr std::array<std::uint8_t, 30> mainScanCodes{
    0x49, 0x51, 0x50, 0x48, 0x47, 0x4F, 0x22, 0x2B, 0x4B, 0x4D, 0x21, 0x1E, 0x11, 0x39, 0x30,
    0x0F, 0x2E, 0x1F, 0x32, 0x20, 0x28, 0x3B, 0x23, 0x19, 0x31, 0x0B, 0x01, 0x12, 0x10, 0x54};

// Entry 29 - p serves the code at position p; entry 0 is also every unknown key.
constexpr std::array<CommandHandler, 30> mainHandlers{
    beepCommand,       // 0x54 Shift+F1, and unknown keys
    exitCommand,       // 0x10 Q
    exitCommand,       // 0x12 E
    exitCommand,       // 0x01 Esc
    zeroPrefix,        // 0x0B 0
    cycleNotesMode,    // 0x31 N
    pictureCommand,    // 0x19 P
    helpCommand,       // 0x23 H
    helpCommand,       // 0x3B F1
    plainCharactersCommand,  // 0x28 '
    coloursCommand,    // 0x20 D
    marginsCommand,    // 0x32 M
    saveCommand,       // 0x1F S
    copyRangeCommand,  // 0x2E C
    returnToPrevious,  // 0x0F Tab
    bookmarkCommand,   // 0x30 B
    startAutoScroll,   // 0x39 Space
    showPosition,      // 0x11 W
    findAgain,         // 0x1E A
    findWord,          // 0x21 F
    goToCommand,       // 0x4D Right
    goToCommand,       // 0x4B Left
    goToBookmarkCommand,  // 0x2B backslash
    goToCommand,       // 0x22 G
    chapterEnd,        // 0x4F End
    chapterStart,      // 0x47 Home
    lineBack,          // 0x48 Up
    lineForward,       // 0x50 Down
    pageForward,       // 0x51 PgDn
    pageBack,          // 0x49 PgUp
};

constexpr KeyTable mainTable{mainScanCodes, mainHandlers};

}  // namespace

const KeyTable& mainKeyTable() { return mainTable; }

}  // namespace txr
