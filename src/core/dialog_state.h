// The dialogs' state: the row buffer whose attributes persist from row to row, the dialog
// position and box width, and the one saved rectangle with its place.
#pragma once

#include <array>
#include <cstdint>

#include "core/format_state.h"

namespace txr {

inline constexpr unsigned saveAreaCells = 1920;  // 3,840 bytes: 24 rows of 80 cells

struct DialogState {
  std::array<ScreenCell, 80> rowBuffer{};
  std::uint16_t dialogRow = 0;
  std::uint16_t dialogColumn = 0;
  std::uint16_t boxWidth = 0;
  std::uint16_t topBorderWidth = 0;
  std::array<ScreenCell, saveAreaCells> saveArea{};
  std::uint16_t savedRow = 0;
  std::uint16_t savedColumn = 0;
  std::uint16_t savedHeight = 0;
  std::uint16_t savedWidth = 0;
  bool regionSaved = false;  // from saveRegion to restoreRegion: a box stands on the screen
  bool noWait = false;
};

}  // namespace txr
