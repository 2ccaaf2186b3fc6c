// Every scan stays between the row's left text column and its end column.
#include "copy/word_finder.h"

#include <algorithm>

#include "layout/formatting_codes.h"

namespace txr {
namespace {

// The range test comes before the cell is read, so scans may probe one column past either edge;
// int keeps left - 1 negative when left is 0.
bool wordAt(const TextRow& row, int column) {
  return column >= row.left && column < row.end && isWordCell(row.rule, cellCharacter(row.cells[column]));
}

// The given column must already be a word cell, since only its neighbours are tested.
WordSpan wordHolding(const TextRow& row, int column) {
  int start = column;
  while (wordAt(row, start - 1)) --start;
  int end = column + 1;
  while (wordAt(row, end)) ++end;
  return WordSpan{static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end)};
}

}  // namespace

bool isWordCell(WordRule rule, std::uint8_t character) {
  return rule == WordRule::Copy ? character != ' ' : isWordLike(character);
}

std::optional<WordSpan> firstWordFrom(const TextRow& row, std::uint16_t column) {
  for (int c = std::max(column, row.left); c < row.end; ++c) {
    if (wordAt(row, c)) return wordHolding(row, c);
  }
  return std::nullopt;
}

std::optional<WordSpan> lastWordBefore(const TextRow& row, std::uint16_t column) {
  // Signed, so column 0 starts at -1 and the loop never runs.
  for (int c = std::min(column, row.end) - 1; c >= row.left; --c) {
    if (wordAt(row, c)) return wordHolding(row, c);
  }
  return std::nullopt;
}

std::optional<WordSpan> wordNear(const TextRow& row, std::uint16_t goal) {
  if (goal <= row.left) return firstWordFrom(row, row.left);
  if (wordAt(row, goal)) return wordHolding(row, goal);
  // Right wins even when the left word is closer: with words at columns 12 to 14 and 20 to 24,
  // goal 16 gives the one at 20.
  if (const auto right = firstWordFrom(row, static_cast<std::uint16_t>(goal + 1))) return right;
  return lastWordBefore(row, goal);
}

}  // namespace txr
