// How the word texts are spelt in nibbles: a byte as frequency-alphabet indexes (logical
// nibbles), logical nibbles as raw ones with the 14 escapes, and what each costs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "press/encoding/nibble_writer.h"

namespace txr::press {

inline constexpr std::uint8_t fragmentEscapeNibble = 15;

// At most twelve 14s and a last nibble, held in place: every spelt byte of the texts has one.
struct AlphabetSpelling {
  std::array<std::uint8_t, 13> nibbles{};
  std::size_t count = 0;
  std::span<const std::uint8_t> logical() const { return {nibbles.data(), count}; }
};

// The logical nibbles of one byte spelt through the alphabet (fewest nibbles), or nothing for
// a byte the alphabet lacks, which only a fragment can hold.
std::optional<AlphabetSpelling> alphabetNibbles(std::uint8_t byte);
// Raw nibbles for a sequence of logical nibbles, with runs and pairs of 14 escaped.
void writeRawNibbles(std::span<const std::uint8_t> logical, NibbleWriter& out);
std::uint32_t rawNibbleCount(std::span<const std::uint8_t> logical);

// Raw nibbles that spell a byte through the alphabet; a large figure for a byte it lacks.
std::uint32_t literalCost(std::uint8_t byte);
inline constexpr std::uint32_t unreachableCost = 1000;
// Raw nibbles of a reference to fragment `index`.
std::uint32_t fragmentReferenceCost(std::size_t index);
// Nibbles of a word-length code for a stored text of `length` bytes (0..45).
std::uint32_t lengthCodeCost(std::size_t length);
void writeLengthCode(std::size_t length, NibbleWriter& out);
// The nibble index of the first 15 entries of the alphabet, which fragment texts use; none.
std::optional<std::uint8_t> fragmentCharacterNibble(std::uint8_t byte);

}  // namespace txr::press
