// What a reader shows, cell by cell, with the hardware state that decides how it looks (the
// cursor, the video mode, the page and scan line the display starts at, the colours); and
// the first place where two screens differ, told in words.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/format_state.h"
#include "core/layout_state.h"
#include "platform/screen_text.h"
#include "platform/video_hardware.h"

namespace txr::soak {

using ScreenCells = std::array<ScreenCell, displayRows * displayColumns>;

struct ShownScreen {
  ScreenCells cells{};
  std::optional<ShownCursor> cursor;
  VideoMode mode = VideoMode::Text80x25;
  std::uint16_t startAddress = 0;
  std::uint8_t presetRowScan = 0;
  std::array<DacColour, 16> colours{};  // of the 16 attribute colours, through the palette registers
};

ShownScreen shownScreen(const VideoHardware& video);
ScreenCells shownCells(const VideoHardware& video);

// Whether a word that a search has highlighted, or the word of a bookmark gone to, may stand
// plain on the other screen: composing a screen again shows it plain.
enum class FoundWord : std::uint8_t { MustMatch, MayBePlain };

// The first cell in which `actual` differs from `expected`, as "row R, column C: ..." with
// both rows; nothing when they agree. Rows are counted from 1.
std::optional<std::string> cellDifference(const ScreenCells& expected, const ScreenCells& actual, FoundWord found,
                                          std::string_view expectedName, std::string_view actualName);
// The same for the rows `from` to `from + count - 1` of `expected` against the rows from
// `to` of `actual`.
std::optional<std::string> rowDifference(const ScreenCells& expected, unsigned from, const ScreenCells& actual,
                                         unsigned to, unsigned count, FoundWord found, std::string_view expectedName,
                                         std::string_view actualName);
// Every difference of the hardware state, named.
std::optional<std::string> hardwareDifference(const ShownScreen& expected, const ShownScreen& actual);

std::string describeLineStart(const LineStart& start);
std::string rowText(const ScreenCells& cells, unsigned row);

}  // namespace txr::soak
