// Packs tokens into stream words and places the checkpoint records.
#include "press/encoding/token_stream_encoder.h"

#include "platform/little_endian.h"
#include "press/encoding/capacity_check.h"

namespace txr::press {
namespace {

// Packs tokens into 32-bit words, first bit highest, and notes where the checkpoints fall.
// encodeTokenStream checks the checkpoint order first, then makes one pass in which the writer's
// bit position and the running once counter are the state each checkpoint record captures.
// tokenBitCost gives the size of the same layout without writing it, so the two must change
// together.
class StreamBitWriter {
 public:
  void put(std::uint32_t bits, unsigned count) {
    for (unsigned i = count; i-- > 0;) {
      current_ = current_ << 1 | (bits >> i & 1U);
      if (++filled_ == 32) flushWord();
    }
    position_ += count;
  }
  std::uint64_t position() const { return position_; }
  std::vector<std::uint8_t> finish() {
    if (filled_ > 0) {
      // Moves the last bits to the top of their word, with zeros below, so they sit where a full
      // word would have them.
      current_ <<= 32 - filled_;
      flushWord();
    }
    return std::move(bytes_);
  }

 private:
  void flushWord() {
    appendLe32(bytes_, current_);
    current_ = 0;
    filled_ = 0;
  }
  std::vector<std::uint8_t> bytes_;
  std::uint32_t current_ = 0;
  unsigned filled_ = 0;
  std::uint64_t position_ = 0;
};

}  // namespace

std::uint32_t tokenBitCost(Token token) {
  if (token.wordClass == onceWordClass) return 1 + classValueWidths[0];
  return token.wordClass + 1U + classValueWidths[token.wordClass];
}

CheckpointRecord checkpointRecordAt(std::uint64_t bitPosition, std::uint16_t onceCounter) {
  // Bit 77 gives byte 8 + 1 = 9 with 8 - 5 = 3 bits still unread in it. Bytes count from the high
  // end of each word, so this is not the offset in the little-endian file.
  return CheckpointRecord{static_cast<std::uint32_t>(bitPosition / 32 * 4 + bitPosition % 32 / 8),
                          static_cast<std::uint8_t>(8 - bitPosition % 8), onceCounter};
}

StreamEncoding encodeTokenStream(std::span<const Token> tokens,
                                 const std::array<std::uint32_t, checkpointCount>& checkpointTokens,
                                 std::uint32_t endOfBookToken) {
  StreamEncoding result;
  if (checkpointTokens[0] != 0) {
    result.error = "checkpoint 0 must stand at token 0";
    return result;
  }
  for (unsigned i = 1; i < checkpointCount; ++i) {
    // Equal positions may share a token, but a step back would never be met by the forward-only
    // placing loop below.
    if (checkpointTokens[i] < checkpointTokens[i - 1]) {
      result.error = "checkpoint " + std::to_string(i) + " stands before checkpoint " + std::to_string(i - 1);
      return result;
    }
  }
  if (endOfBookToken <= checkpointTokens[checkpointCount - 1] || endOfBookToken > tokens.size()) {
    result.error = "the end of the book (token " + std::to_string(endOfBookToken) +
                   ") must lie after the last checkpoint and within the tokens";
    return result;
  }
  StreamBitWriter out;
  std::uint32_t onceCounter = 0;
  unsigned nextCheckpoint = 0;
  for (std::size_t t = 0; t <= tokens.size(); ++t) {
    for (; nextCheckpoint < checkpointCount && checkpointTokens[nextCheckpoint] == t; ++nextCheckpoint) {
      // The record holds the counter in 16 bits, so a larger one would wrap.
      if (onceCounter > 0xFFFF) {
        result.error = "checkpoint " + std::to_string(nextCheckpoint) + " stands after more than 65535 escapes";
        return result;
      }
      // Taken before the token is written, so the record points at the token's first bit.
      result.checkpoints.records[nextCheckpoint] =
          checkpointRecordAt(out.position(), static_cast<std::uint16_t>(onceCounter));
      result.checkpoints.tokens[nextCheckpoint] = checkpointTokens[nextCheckpoint];
    }
    if (t == tokens.size()) break;
    const Token token = tokens[t];
    if (token.wordClass == onceWordClass) {
      // The escape carries no word number, so once words must come as 0, 1, 2 and so on for a
      // count of escapes to name them.
      if (token.value != onceCounter) {
        result.error = "token " + std::to_string(t) + " names class-6 word " + std::to_string(token.value) +
                       " where the next once word is " + std::to_string(onceCounter);
        return result;
      }
      ++onceCounter;
      out.put(onceEscapeValue, 1 + classValueWidths[0]);
      continue;
    }
    // Class 3 is written as 1110: three ones and the 0 that ends them.
    out.put(((1U << token.wordClass) - 1) << 1, token.wordClass + 1U);
    out.put(token.value, classValueWidths[token.wordClass]);
  }
  // The extra entry after the last checkpoint closes its span of tokens.
  result.checkpoints.tokens[checkpointCount] = endOfBookToken;
  result.streamFile = out.finish();
  result.error = capacityOverrun("stream bytes", streamBufferCapacity, result.streamFile.size());
  return result;
}

}  // namespace txr::press
