// Puts every word text of the book into one of the seven classes and numbers it there: the
// most frequent words get the shortest tokens, words used once go to class 6 in the order
// they occur, and each class is ordered so that letter restoration can imply first letters.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "book/stream_cursor.h"
#include "press/source/tokenizer.h"

namespace txr::press {

inline constexpr std::array<std::uint32_t, 6> classCapacity{15, 32, 128, 256, 512, 8192};
inline constexpr std::array<unsigned, 7> tokenBits{5, 7, 10, 12, 14, 19, 5};

struct ClassedBook {
  std::array<std::vector<std::vector<std::uint8_t>>, wordClassCount> classWords;
  std::vector<Token> tokens;
};

// `texts` are the stored token texts in stream order, the last being the end code.
ClassedBook assignClasses(const std::vector<ShownToken>& texts);

// Bits the stream needs for these tokens.
std::uint64_t streamBits(const std::vector<Token>& tokens);

}  // namespace txr::press
