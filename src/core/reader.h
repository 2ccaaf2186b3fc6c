// One reader: the machine it runs on, the book and edition it presents, the plain state of
// every subsystem, and the calls into the layers above the layout. Every operation of the
// core takes it by reference; nothing is global, so tests can run several readers side by
// side.
#pragma once

#include <cstdint>

#include "book/book_data.h"
#include "book/edition.h"
#include "book/stream_cursor.h"
#include "core/command_state.h"
#include "core/config_state.h"
#include "core/copy_state.h"
#include "core/dialog_state.h"
#include "core/layout_state.h"
#include "core/page_back_memo.h"
#include "core/settings_block.h"
#include "core/upper_layers.h"
#include "platform/platform.h"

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
  PageBackMemo pageBackMemo{};
  CommandState commands{};
  InputState input{};
  DialogState dialogs{};
  SettingsBlock settings{};
  ConfigState config{};
  CopyState copy{};
  StartupState startup{};
  UpperLayers upper{};  // filled in by connectLayers before the layout runs
};

}  // namespace txr
