// The stream file and the checkpoint table: tokens as bits, most significant first, in 32-bit
// little-endian words, and each checkpoint's record at its token's bit position.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "book/book_data.h"
#include "book/stream_cursor.h"

namespace txr::press {

// Bits a token takes in the stream: the unary class, its 0 bit and the value; an escape
// (class 6) takes five.
std::uint32_t tokenBitCost(Token token);
// The record of a checkpoint standing at `bitPosition` with the once counter at `onceCounter`.
CheckpointRecord checkpointRecordAt(std::uint64_t bitPosition, std::uint16_t onceCounter);

struct StreamEncoding {
  std::vector<std::uint8_t> streamFile;
  CheckpointTable checkpoints;
  std::string error;  // non-empty when the tokens cannot be written
};

// Expects tokens whose values fit their classes; checks the escapes' order, the checkpoint
// positions and the stream's capacity.
StreamEncoding encodeTokenStream(std::span<const Token> tokens,
                                 const std::array<std::uint32_t, checkpointCount>& checkpointTokens,
                                 std::uint32_t endOfBookToken);

}  // namespace txr::press
