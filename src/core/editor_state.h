// The line editor's state: the edit buffer that the find text and the bookmark labels
// share, its cursor and mode, the field being edited, and where a find run asks the search
// to start.
#pragma once

#include <array>
#include <cstdint>

namespace txr {

inline constexpr std::uint16_t editBufferBytes = 78;
// Insert mode with an underline cursor from scan line 11; the Insert key swaps the two bytes,
// giving overwrite mode with a block cursor from scan line 0.
inline constexpr std::uint16_t insertModeShape = 0x0B00;
inline constexpr std::uint8_t cursorEndLine = 13;

// Where a run edits: the screen place of the field's first character and the longest text.
struct EditField {
  std::uint8_t row = 0;
  std::uint8_t column = 0;
  std::uint16_t maxLength = 0;
};

struct LineEditorState {
  // The text, with spaces beyond its length; it is kept from one run to the next.
  std::array<std::uint8_t, editBufferBytes> buffer = [] {
    std::array<std::uint8_t, editBufferBytes> spaces{};
    spaces.fill(' ');
    return spaces;
  }();
  std::uint16_t length = 0;
  std::uint16_t cursor = 0;
  EditField field{};
  // Low byte 0 in insert mode, otherwise overwrite; high byte the cursor's first scan line.
  std::uint16_t modeAndShape = insertModeShape;
  // Keys read in this run; a character typed while it is at most 1 replaces the old text.
  std::uint16_t keyCounter = 0;
  // A bookmark label has been edited in the buffer: the next find starts empty.
  bool labelUsed = false;
  // 0, or the token number the screen had reached when the find text was ended with Down.
  std::uint32_t searchStart = 0;
};

}  // namespace txr
