// Seeded random book content for round trips, benchmarks and fuzz seeds: word classes of
// syllable words (sorted, as the press's front end gives them), a token stream that uses
// every once word in order and ends with the end code, and checkpoints spread over it.
#pragma once

#include <array>
#include <cstdint>

#include "press/encoding/book_encoder.h"

namespace txr::testing {

struct ContentShape {
  std::array<std::uint32_t, wordClassCount> classSizes{};  // class 6 includes the end code
  std::uint32_t textBytes = 0;    // exact total of the word texts; 0 leaves it as generated
  std::uint32_t streamBytes = 0;  // exact stream file size; 0 uses tokenCount
  std::uint32_t tokenCount = 0;
  bool withPicture = false;
};

// 14,283 words of 104,512 bytes in all and a 156,784-byte stream: every capacity full.
ContentShape capacityShape();
// A few hundred words and a few thousand tokens.
ContentShape smallShape();

press::BookContent randomBookContent(std::uint32_t seed, const ContentShape& shape);

}  // namespace txr::testing
