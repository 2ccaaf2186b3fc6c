// Words on one screen row as the selection sees them: runs of word cells between the left
// text column and the first column right of the text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/copy_state.h"

namespace txr {

struct TextRow {
  std::array<ScreenCell, screenColumns> cells{};
  std::uint16_t left = 0;
  std::uint16_t end = 0;
  WordRule rule = WordRule::Copy;
};

struct WordSpan {
  std::uint16_t start = 0;
  std::uint16_t end = 0;  // one past the word's last cell
  bool operator==(const WordSpan&) const = default;
};

bool isWordCell(WordRule rule, std::uint8_t character);

// The word near a goal column: the first of the row when the goal is at the left text
// column or before, the word holding the goal, else the first word right of it, else the
// nearest left of it.
std::optional<WordSpan> wordNear(const TextRow& row, std::uint16_t goal);
// The first word with a cell at or after `column`.
std::optional<WordSpan> firstWordFrom(const TextRow& row, std::uint16_t column);
// The nearest word that ends before `column`.
std::optional<WordSpan> lastWordBefore(const TextRow& row, std::uint16_t column);

}  // namespace txr
