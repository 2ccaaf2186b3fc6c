// A key table: a list of scan codes and a parallel list of handlers, looked up in reverse.
// The main key map and the line editor's keys are both tables of this kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace txr {

template <typename Handler>
struct KeyTableOf {
  std::span<const std::uint8_t> scanCodes;
  std::span<const Handler> handlers;
};

// The code at position p of n selects handler n - 1 - p, and a code not in the list selects
// handler 0.
template <typename Handler>
Handler lookupKey(const KeyTableOf<Handler>& table, std::uint8_t scanCode) {
  const std::size_t count = table.scanCodes.size();
  for (std::size_t p = 0; p < count; ++p) {
    if (table.scanCodes[p] == scanCode) return table.handlers[count - 1 - p];
  }
  return table.handlers[0];
}

}  // namespace txr
