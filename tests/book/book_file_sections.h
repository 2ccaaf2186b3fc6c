// A book file split into its sections and put together again, so a test can break one field
// or section of a pressed book at a time. The size fields are kept as read, not recomputed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "book/book_data.h"

namespace txr::testing {

using Bytes = std::vector<std::uint8_t>;

struct BookFileSections {
  Bytes font;
  std::uint16_t classCount = 0;
  std::vector<std::uint32_t> classBase;
  std::uint16_t wordEndCount = 0;
  std::uint16_t lengthBytes = 0;
  std::array<CheckpointRecord, checkpointCount> records{};
  std::array<std::uint32_t, checkpointCount + 1> checkpointTokens{};
  Bytes lengths;
  std::uint16_t textBytes = 0;
  std::uint16_t fragmentBytes = 0;
  Bytes fragments;
  Bytes texts;
  Bytes trailing;
};

BookFileSections splitBookFile(const Bytes& file);
Bytes joinBookFile(const BookFileSections& sections);

}  // namespace txr::testing
