// The table is kept in its stored form: each group a first character, its pairs and a 0
// byte; a 0 byte in place of a first character ends the table. Every letter composes in
// both orders, mark then letter or letter then mark.
#include "commands/accent_table.h"

#include <array>

namespace txr {
namespace {

constexpr std::array<std::uint8_t, 143> accentTable{
    'E',  '^', 0x9D, '\'', 0x90, 0,
    'L',  '-', 0x9C, 0,
    'U',  '"', 0x9A, 0,
    'a',  'e', 0x91, '^', 0x83, '"', 0x84, '`', 0x85, '\'', 0xA0, 0,
    'c',  ',', 0x87, 0,
    'e',  'a', 0x91, '"', 0x89, '`', 0x8A, '\'', 0x82, '^', 0x88, 0,
    'i',  '"', 0x8B, '^', 0x8C, 0,
    'n',  '~', 0xA4, 0,
    'o',  '^', 0x93, '"', 0x94, '\'', 0xA2, 0,
    'u',  '"', 0x81, '`', 0x97, '\'', 0xA3, 0,
    ',',  'c', 0x87, 0,
    '"',  'U', 0x9A, 'a', 0x84, 'e', 0x89, 'i', 0x8B, 'o', 0x94, 'u', 0x81, 0,
    '\'', 'a', 0xA0, 'e', 0x82, 'E', 0x90, 'o', 0xA2, 'u', 0xA3, 0,
    '`',  'a', 0x85, 'e', 0x8A, 'u', 0x97, 0,
    '^',  'E', 0x9D, 'a', 0x83, 'e', 0x88, 'i', 0x8C, 'o', 0x93, 0,
    '-',  'L', 0x9C, 0,
    '~',  'n', 0xA4, 0,
    '1',  '2', 0xAB, '4', 0xAC, 0,
    '2',  '1', 0xAB, 0,
    '4',  '1', 0xAC, 0,
    0,
};

}  // namespace

std::optional<AccentGroup> accentGroupOf(std::uint8_t first) {
  const std::span<const std::uint8_t> table(accentTable);
  std::size_t at = 0;
  while (at < table.size() && table[at] != 0) {
    std::size_t end = at + 1;
    while (end < table.size() && table[end] != 0) end += 2;
    if (table[at] == first) return AccentGroup{table.subspan(at + 1, end - at - 1)};
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> composeAccent(const AccentGroup& group, std::uint8_t second) {
  for (std::size_t i = 0; i + 1 < group.pairs.size(); i += 2) {
    if (group.pairs[i] == second) return group.pairs[i + 1];
  }
  return std::nullopt;
}

}  // namespace txr
