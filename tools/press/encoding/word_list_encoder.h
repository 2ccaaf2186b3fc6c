// The word-list sections of the book file: word lengths, the fragment table and the word
// texts, from the seven classes' words.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "book/book_data.h"

namespace txr::press {

using Bytes = std::vector<std::uint8_t>;

struct WordListEncoding {
  Bytes lengths;    // section 9
  Bytes fragments;  // section 12
  Bytes texts;      // section 13
  std::array<std::uint32_t, wordClassCount> classBase{};
  std::uint32_t wordEndCount = 0;
  std::uint32_t fragmentCount = 0;
  std::uint32_t storedTextBytes = 0;  // what the loader decodes, before letter restoration
  std::uint32_t restoredTextBytes = 0;
  std::string error;  // non-empty when the words cannot be written
};

WordListEncoding encodeWordList(const std::array<std::vector<Bytes>, wordClassCount>& classWords);

}  // namespace txr::press
