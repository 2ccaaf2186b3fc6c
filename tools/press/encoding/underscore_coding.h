// The inverse of letter restoration: within a class, a word that starts with the running
// letter is stored without it, and leading underscores step the letter on (past 'z' they end
// it), wherever that makes the stored texts cheaper.
#pragma once

#include <cstdint>
#include <vector>

namespace txr::press {

// The stored texts of one class's words, in the same order; restoring them gives the words
// back. Every word must be non-empty, at most 45 bytes, and not start with an underscore.
std::vector<std::vector<std::uint8_t>> storeClassWords(const std::vector<std::vector<std::uint8_t>>& words);

}  // namespace txr::press
