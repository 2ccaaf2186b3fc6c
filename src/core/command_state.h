// The dispatcher's state: the reader's mode, a command waiting to run, the title stage, the
// two remembered positions behind Tab, the line editor and the last find, and how the
// command loop was left; and the input
// layer's mouse-hold state.
#pragma once

#include <array>
#include <cstdint>

#include "core/command_outcome.h"
#include "core/editor_state.h"
#include "core/find_state.h"
#include "core/format_state.h"

namespace txr {

enum class ReaderMode : std::uint8_t { Reading = 0, AutoScroll = 1, CopyFinished = 2, CopySelecting = 3 };

struct PositionRecord {
  LineStart top{};
  std::uint8_t notesMode = 0;
  std::uint8_t leftMargin = 0;
  std::uint8_t rightMargin = 0;
};

struct PositionMemory {
  std::array<PositionRecord, 2> slots{};
  std::uint8_t current = 0;
  std::uint8_t previous = 1;
};

struct InputState {
  bool rightHeld = false;
  bool rightRepeated = false;
  std::uint32_t holdTickStamp = 0;
  std::uint16_t loadedScrollSpeed = 99;
};

struct CommandState {
  ReaderMode readerMode = ReaderMode::Reading;
  std::uint8_t pendingCommand = 0;
  std::uint8_t titleStage = 1;
  PositionMemory positions{};
  LineEditorState editor{};
  FindState find{};
  std::uint8_t exitCode = 0;
  ExitReason exitReason = ExitReason::ExitCommand;
  bool plainCharacters = false;  // shown rows have the font's special glyphs as plain ones
};

}  // namespace txr
