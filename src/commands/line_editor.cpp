// The editor writes only the character bytes of its field, so the dialog's colours stay; the
// buffer keeps spaces beyond the text, so the field is always shown whole from the buffer.
#include "commands/line_editor.h"

#include <algorithm>
#include <array>

#include "commands/accent_table.h"
#include "commands/input.h"
#include "layout/screen_model.h"
#include "platform/bios_keys.h"
#include "platform/video_bios.h"
#include "core/reader.h"

namespace txr {
namespace {

enum class EditStep : std::uint8_t { Continue, Accept, Cancel };
using EditHandler = EditStep (*)(Reader&, KeyEvent);

constexpr std::uint8_t ctrlV = 0x16;
constexpr std::uint8_t ctrlD = 0x04;
constexpr std::uint8_t firstTypable = 0x20;
constexpr std::uint8_t firstRefusedCode = 0xB0;

LineEditorState& editor(Reader& reader) { return reader.commands.editor; }

bool overwriteMode(const LineEditorState& state) { return (state.modeAndShape & 0xFF) != 0; }

void showField(Reader& reader) {
  const LineEditorState& state = editor(reader);
  auto& memory = reader.platform.video.textMemory;
  const std::uint32_t offset = reader.layout.screen.drawPage + state.field.row * rowBytes + state.field.column * 2U;
  for (unsigned i = 0; i < state.field.maxLength; ++i) memory[offset + i * 2] = state.buffer[i];
}

void placeCursor(Reader& reader) {
  const LineEditorState& state = editor(reader);
  setCursorPosition(reader.platform.video, 0, state.field.row, static_cast<std::uint8_t>(state.field.column + state.cursor));
}

void showCursorShape(Reader& reader) {
  setCursorShape(reader.platform.video, static_cast<std::uint8_t>(editor(reader).modeAndShape >> 8), cursorEndLine);
}

void deleteAtCursor(Reader& reader) {
  LineEditorState& state = editor(reader);
  if (state.cursor >= state.length) return;
  const auto at = state.buffer.begin() + state.cursor;
  std::copy(at + 1, state.buffer.begin() + state.length, at);
  state.buffer[--state.length] = ' ';
  showField(reader);
}

void enterCharacter(Reader& reader, std::uint8_t character) {
  LineEditorState& state = editor(reader);
  const std::uint16_t max = state.field.maxLength;
  if (state.keyCounter <= 1) {
    std::fill(state.buffer.begin(), state.buffer.end(), ' ');
    state.length = 0;
    state.cursor = 0;
    state.keyCounter = 2;
  }
  if (state.length == max && state.cursor == max) return;
  if (overwriteMode(state)) {
    state.buffer[state.cursor] = character;
    if (state.cursor == state.length) ++state.length;
  } else {
    // At the maximum the last character drops off the end.
    const std::uint16_t kept = std::min<std::uint16_t>(state.length, static_cast<std::uint16_t>(max - 1));
    std::copy_backward(state.buffer.begin() + state.cursor, state.buffer.begin() + kept, state.buffer.begin() + kept + 1);
    state.buffer[state.cursor] = character;
    if (state.length < max) ++state.length;
  }
  if (state.cursor < max) ++state.cursor;
  showField(reader);
}

// Words are separated by spaces alone: a move stops just after a space.
void nextWord(LineEditorState& state) {
  while (state.cursor < state.length && state.cursor < state.field.maxLength) {
    if (state.buffer[state.cursor++] == ' ') return;
  }
}

void previousWord(LineEditorState& state) {
  while (state.cursor > 0) {
    --state.cursor;
    if (state.cursor == 0 || state.buffer[state.cursor - 1] == ' ') return;
  }
}

// Two more keys: the group's first character, then its second; a pair not in the table
// beeps and enters nothing.
std::optional<std::uint8_t> composeCharacter(Reader& reader) {
  const KeyEvent first = readKey(reader);
  if (inputEnded(reader)) return std::nullopt;
  const std::optional<AccentGroup> group = accentGroupOf(first.charCode);
  if (!group) return std::nullopt;
  const KeyEvent second = readKey(reader);
  if (inputEnded(reader)) return std::nullopt;
  return composeAccent(*group, second.charCode);
}

EditStep characterInput(Reader& reader, KeyEvent key) {
  LineEditorState& state = editor(reader);
  std::uint8_t character = key.charCode;
  if (character == keys::greyKey) {
    if (key.scanCode == keys::ctrlRight.scanCode) {
      nextWord(state);
    } else if (key.scanCode == keys::ctrlLeft.scanCode) {
      previousWord(state);
    } else {
      beep(reader);
    }
    return EditStep::Continue;
  }
  if (character == ctrlV || character == ctrlD) {
    const std::optional<std::uint8_t> composed = composeCharacter(reader);
    if (!composed) {
      if (!inputEnded(reader)) beep(reader);
      return EditStep::Continue;
    }
    character = *composed;
  }
  if (character < firstTypable || character >= firstRefusedCode) {
    beep(reader);
    return EditStep::Continue;
  }
  enterCharacter(reader, character);
  return EditStep::Continue;
}

EditStep deleteKey(Reader& reader, KeyEvent) {
  deleteAtCursor(reader);
  return EditStep::Continue;
}

EditStep homeKey(Reader& reader, KeyEvent) {
  editor(reader).cursor = 0;
  return EditStep::Continue;
}

EditStep endKey(Reader& reader, KeyEvent) {
  editor(reader).cursor = editor(reader).length;
  return EditStep::Continue;
}

EditStep insertKey(Reader& reader, KeyEvent) {
  std::uint16_t& word = editor(reader).modeAndShape;
  word = static_cast<std::uint16_t>(word << 8 | word >> 8);
  showCursorShape(reader);
  return EditStep::Continue;
}

EditStep backspaceKey(Reader& reader, KeyEvent) {
  LineEditorState& state = editor(reader);
  if (state.cursor == 0) return EditStep::Continue;
  --state.cursor;
  deleteAtCursor(reader);
  return EditStep::Continue;
}

EditStep rightKey(Reader& reader, KeyEvent) {
  LineEditorState& state = editor(reader);
  if (state.cursor < state.length && state.cursor < state.field.maxLength) ++state.cursor;
  return EditStep::Continue;
}

EditStep leftKey(Reader& reader, KeyEvent) {
  LineEditorState& state = editor(reader);
  if (state.cursor > 0) --state.cursor;
  return EditStep::Continue;
}

EditStep downKey(Reader& reader, KeyEvent) {
  editor(reader).searchStart = reader.layout.tokenNumber;
  return EditStep::Accept;
}

EditStep enterKey(Reader&, KeyEvent) { return EditStep::Accept; }
EditStep escapeKey(Reader&, KeyEvent) { return EditStep::Cancel; }

constexpr std::array<std::uint8_t, 11> editScanCodes{0x01, 0x1C, 0x50, 0x4B, 0x4D, 0x0E, 0x52, 0x4F, 0x47, 0x53, 0x54};

// Entry 10 - p serves the code at position p; entry 0 is also every other key.
constexpr std::array<EditHandler, 11> editHandlers{
    characterInput,  // 0x54, and every key not listed
    deleteKey,       // 0x53 Del
    homeKey,         // 0x47 Home
    endKey,          // 0x4F End
    insertKey,       // 0x52 Ins
    backspaceKey,    // 0x0E Backspace
    rightKey,        // 0x4D Right
    leftKey,         // 0x4B Left
    downKey,         // 0x50 Down
    enterKey,        // 0x1C Enter
    escapeKey,       // 0x01 Esc
};

constexpr KeyTableOf<EditHandler> editKeys{editScanCodes, editHandlers};

// Whatever the caller asks, the field stays inside the buffer and on its screen row, with
// room for the cursor after the last character.
EditField boundedField(const EditField& field) {
  EditField bounded = field;
  bounded.row = std::min<std::uint8_t>(field.row, screenRows - 1);
  bounded.column = std::min<std::uint8_t>(field.column, screenColumns - 1);
  const auto room = static_cast<std::uint16_t>(screenColumns - 1 - bounded.column);
  bounded.maxLength = std::min({field.maxLength, editBufferBytes, room});
  return bounded;
}

}  // namespace

std::optional<std::uint16_t> editLine(Reader& reader, const EditField& field, EditRun run) {
  LineEditorState& state = editor(reader);
  VideoHardware& video = reader.platform.video;
  hideCursor(video);
  state.field = boundedField(field);
  if (state.length > state.field.maxLength) {
    std::fill(state.buffer.begin() + state.field.maxLength, state.buffer.end(), ' ');
    state.length = state.field.maxLength;
  }
  showField(reader);
  state.cursor = state.length;
  state.modeAndShape = insertModeShape;
  state.keyCounter = run == EditRun::FindText ? 0 : 2;
  if (run == EditRun::Label) state.labelUsed = true;
  showCursorShape(reader);
  placeCursor(reader);
  EditStep step = EditStep::Continue;
  while (step == EditStep::Continue) {
    const KeyEvent key = readKey(reader);
    // The input has ended for good: the field stays as it stands, with its cursor.
    if (inputEnded(reader)) return std::nullopt;
    ++state.keyCounter;
    step = lookupKey(editKeys, key.scanCode)(reader, key);
    placeCursor(reader);
  }
  hideCursor(video);
  state.keyCounter = 0;
  if (step == EditStep::Cancel) return std::nullopt;
  return state.length;
}

std::optional<std::uint16_t> editFindField(Reader& reader) {
  LineEditorState& state = editor(reader);
  state.searchStart = 0;
  if (state.labelUsed) {
    state.buffer.fill(' ');
    state.length = 0;
    state.labelUsed = false;
  }
  return editLine(reader, findField, EditRun::FindText);
}

}  // namespace txr
