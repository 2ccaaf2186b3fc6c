// Choosing the fragment table and spelling the stored word texts with it.
#pragma once

#include <cstdint>
#include <vector>

namespace txr::press {

using Bytes = std::vector<std::uint8_t>;

// Up to 256 fragments of 1 to 11 bytes, in index order, for the stored texts laid end to end.
std::vector<Bytes> chooseFragments(const Bytes& storedTexts);
// The texts as logical nibbles: the cheapest mix of alphabet letters and fragment references.
std::vector<std::uint8_t> spellTexts(const Bytes& storedTexts, const std::vector<Bytes>& fragments);

}  // namespace txr::press
