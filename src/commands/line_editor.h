// The reader's one text entry: a single-line editor over the shared edit buffer, inside a
// field that a dialog has drawn, with insert and overwrite modes, moves by character and by
// word, deletion both ways and the two-key composition of accented letters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace txr {

struct Reader;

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

inline constexpr EditField findField{2, 9, 67};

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

// A find run offers the previous text and replaces it when the first key is a character;
// a label run edits the text in the buffer from its first key.
enum class EditRun : std::uint8_t { FindText, Label };

// Edits the buffer in the field; the text's length once accepted, nothing when cancelled.
std::optional<std::uint16_t> editLine(Reader& reader, const EditField& field, EditRun run);
// The find dialog's field: row 2 from column 9, at most 67 characters, searching from the
// start of the book unless ended with Down.
std::optional<std::uint16_t> editFindField(Reader& reader);

}  // namespace txr
