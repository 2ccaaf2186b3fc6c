// The screen model: rows of cells reach video memory only through row descriptors, the
// line-start table remembers where each shown row begins, and a few whole-screen operations
// blank, scroll and clear the drawing page.
#pragma once

#include <cstdint>
#include <span>

#include "core/format_state.h"
#include "platform/video_hardware.h"

namespace txr {

struct Reader;

inline constexpr unsigned rowBytes = 160;
inline constexpr unsigned scrollAreaRows = 179;

struct RowDescriptor {
  std::uint16_t fillWidth = 0;
  std::uint16_t row = 0;
  std::uint16_t column = 0;
  std::uint16_t cellCount = 0;
  const ScreenCell* source = nullptr;
};

// Copies the row's cells to the page and blanks the rest of its fill width.
void writeRow(VideoHardware& video, std::uint32_t page, const RowDescriptor& descriptor);

// Writes the row at row rowsOnScreen of the 179-row scrolling area, below the screen's rows
// while the text scrolls by itself.
void writeRowAt(Reader& reader, RowDescriptor descriptor);
// Writes a composed text row at row rowsOnScreen of the drawing page.
void putTextRow(Reader& reader, std::span<const ScreenCell> cells, std::uint16_t cellCount);
void blankRemainingRows(Reader& reader);
void scrollScreenUp(Reader& reader);
void shiftLineStarts(Reader& reader);
void clearScrollArea(Reader& reader, ScreenCell cell);
void clearBelowScreen(Reader& reader);

}  // namespace txr
