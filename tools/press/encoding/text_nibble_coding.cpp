// Nibble spellings and costs for the word-list encoder.
#include "press/encoding/text_nibble_coding.h"

#include <array>

#include "book/packed_text.h"

namespace txr::press {
namespace {

// Turns bytes and lengths into nibbles and prices them. A byte's alphabet index becomes logical
// nibbles, which writeRawNibbles turns into the raw ones that are stored. Literal and fragment
// prices come from running that same writer into a throwaway counter, so they follow a change to
// the escapes. Length codes stand apart: lengthCodeCost must be kept in step with writeLengthCode
// by hand.
constexpr std::uint8_t escape = 14;

constexpr std::uint8_t notInAlphabet = 0xFF;

// The fragment search asks this for every byte of every candidate, so it is a table.
std::optional<std::size_t> alphabetIndexOf(std::uint8_t byte) {
  static const std::array<std::uint8_t, 256> indexes = [] {
    std::array<std::uint8_t, 256> table;
    table.fill(notInAlphabet);
    // Counting down lets the lowest index win for a byte listed twice.
    for (std::size_t i = frequencyAlphabet.size(); i-- > 0;) table[frequencyAlphabet[i]] = static_cast<std::uint8_t>(i);
    return table;
  }();
  if (indexes[byte] == notInAlphabet) return std::nullopt;
  return indexes[byte];
}

const std::array<std::uint32_t, 256>& literalCosts() {
  static const std::array<std::uint32_t, 256> costs = [] {
    std::array<std::uint32_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
      const auto nibbles = alphabetNibbles(static_cast<std::uint8_t>(b));
      table[b] = nibbles ? rawNibbleCount(nibbles->logical()) : unreachableCost;
    }
    return table;
  }();
  return costs;
}

}  // namespace

std::optional<AlphabetSpelling> alphabetNibbles(std::uint8_t byte) {
  const auto index = alphabetIndexOf(byte);
  if (!index) return std::nullopt;
  AlphabetSpelling spelling;
  if (*index < escape) {
    spelling.nibbles[spelling.count++] = static_cast<std::uint8_t>(*index);
    return spelling;
  }
  // Index 14k + t: k fourteens then a last nibble t that is not 14 (15 is allowed).
  for (std::size_t k = 1;; ++k) {
    // Index 28 gives t = 14 at k = 1, which is refused, then 14, 14, 0 at k = 2; index 29 stops at
    // once with 14, 15.
    const std::size_t t = *index - escape * k;
    if (t <= 15 && t != escape) {
      while (spelling.count < k) spelling.nibbles[spelling.count++] = escape;
      spelling.nibbles[spelling.count++] = static_cast<std::uint8_t>(t);
      return spelling;
    }
  }
}

void writeRawNibbles(std::span<const std::uint8_t> logical, NibbleWriter& out) {
  std::size_t i = 0;
  while (i < logical.size()) {
    if (logical[i] != escape) {
      out.put(logical[i++]);
      continue;
    }
    std::size_t run = 1;
    while (i + run < logical.size() && logical[i + run] == escape) ++run;
    if (run >= 3) {
      // A run of 3 to 6 becomes 14 and then 10 to 13. Seven 14s and a 5 come out as 14, 13 for six
      // of them and 14, 5 for the rest.
      const std::size_t taken = run < 6 ? run : 6;
      out.put(escape);
      out.put(static_cast<std::uint8_t>(taken + 7));
      i += taken;
    } else if (run == 2) {
      out.put(escape);
      out.put(escape);
      i += 2;
    } else if (i + 1 == logical.size()) {
      // The value queued after a last 14 is never read.
      out.put(escape);
      out.put(0);
      i += 1;
    } else {
      const std::uint8_t next = logical[i + 1];
      out.put(escape);
      // A bare 10 to 13 here would read as a run, so 14, 12 becomes 14, 15, 12.
      if (next > 9) out.put(15);
      out.put(next);
      i += 2;
    }
  }
}

std::uint32_t rawNibbleCount(std::span<const std::uint8_t> logical) {
  NibbleWriter counter;
  writeRawNibbles(logical, counter);
  return static_cast<std::uint32_t>(counter.nibbleCount());
}

std::uint32_t literalCost(std::uint8_t byte) { return literalCosts()[byte]; }

// The parse asks this at every text position for every entry that matches there.
std::uint32_t fragmentReferenceCost(std::size_t index) {
  static const std::array<std::uint32_t, 256> costs = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
      const std::array<std::uint8_t, 3> logical{fragmentEscapeNibble, static_cast<std::uint8_t>(i >> 4),
                                                static_cast<std::uint8_t>(i & 0x0F)};
      // Priced alone: reference 14 is 15, 0, 14 and its last 14 takes a closing 0, so it costs 4
      // where reference 5 costs 3. Inside a text the next nibble takes that place.
      table[i] = rawNibbleCount(logical);
    }
    return table;
  }();
  return costs[index];
}

std::uint32_t lengthCodeCost(std::size_t length) {
  if (length == 0) return 3;
  return length <= 15 ? 1 : length <= 30 ? 2 : 3;
}

void writeLengthCode(std::size_t length, NibbleWriter& out) {
  // Three 15s are free to mean empty because length 45 is 15, 15, 14; a length of 46 would begin
  // with the same three.
  if (length == 0) {
    for (int i = 0; i < 3; ++i) out.put(15);
    return;
  }
  std::size_t code = length - 1;
  while (code >= 15) {
    out.put(15);
    code -= 15;
  }
  out.put(static_cast<std::uint8_t>(code));
}

std::optional<std::uint8_t> fragmentCharacterNibble(std::uint8_t byte) {
  const auto index = alphabetIndexOf(byte);
  // Index 15 is left out because fragmentSection uses that nibble as its escape.
  if (index && *index < 15) return static_cast<std::uint8_t>(*index);
  return std::nullopt;
}

}  // namespace txr::press
