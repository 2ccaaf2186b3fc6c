// One reader: the machine it runs on, the book and edition it presents, and the plain state
// of every subsystem. Every operation of the core takes it by reference; nothing is global,
// so tests can run several readers side by side.
#pragma once

#include <cstdint>

#include "book/book_data.h"
#include "book/stream_cursor.h"
#include "commands/command_state.h"
#include "commands/dialogs.h"
#include "layout/layout_state.h"
#include "platform/platform.h"
#include "settings/config_file.h"
#include "settings/settings_block.h"
#include "startup/edition.h"

namespace txr {

struct StartupState {
  bool monochrome = false;
  std::uint8_t savedLeftMargin = 0;
  std::uint8_t savedRightMargin = 0;
};

struct Reader {
  Reader(Platform& machine, const Edition& editionData, BookData& bookData)
      : platform(machine), edition(editionData), book(bookData) {}

  Platform& platform;
  const Edition& edition;
  BookData& book;
  StreamCursor cursor{};
  LayoutState layout{};
  CommandState commands{};
  InputState input{};
  DialogState dialogs{};
  SettingsBlock settings{};
  ConfigState config{};
  StartupState startup{};
};

}  // namespace txr
