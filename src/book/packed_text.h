// The nibble codes of the book file's word list: the word lengths, the fragment table and the
// word texts, and the letter restoration that turns the decoded texts into the word pool.
// Each decoder refuses (returns false or nothing) data the format cannot hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "book/book_data.h"

namespace txr {

inline constexpr std::size_t frequencyAlphabetSize = 167;
extern const std::array<std::uint8_t, frequencyAlphabetSize> frequencyAlphabet;

inline constexpr std::size_t fragmentCount = 256;
inline constexpr std::size_t fragmentMaxLength = 11;
// The unpacked fragment table at the start of the stream buffer: 256 lengths and 256 slots.
inline constexpr std::uint32_t fragmentTableBytes = fragmentCount * (1 + fragmentMaxLength);
// Bytes the decoded texts may fill: the stream buffer behind the fragment table.
inline constexpr std::uint32_t decodedTextsCapacity = streamBufferCapacity - fragmentTableBytes;

struct FragmentTable {
  std::array<std::uint8_t, fragmentCount> lengths{};
  std::array<std::array<std::uint8_t, fragmentMaxLength>, fragmentCount> slots{};
};

// Half bytes of a section, high half first. Reads past the end give 0 and are remembered.
class NibbleReader {
 public:
  explicit NibbleReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t next() {
    if (position_ >= bytes_.size()) {
      overran_ = true;
      return 0;
    }
    const std::uint8_t byte = bytes_[position_];
    if (lowHalf_) ++position_;
    lowHalf_ = !lowHalf_;
    return lowHalf_ ? static_cast<std::uint8_t>(byte >> 4) : static_cast<std::uint8_t>(byte & 0x0F);
  }
  bool atEnd() const { return position_ >= bytes_.size(); }
  bool overran() const { return overran_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool lowHalf_ = false;
  bool overran_ = false;
};

// The word texts' logical nibbles: raw 14 starts an escape that repeats 14 or queues a value.
class TextNibbleReader {
 public:
  explicit TextNibbleReader(std::span<const std::uint8_t> bytes) : raw_(bytes) {}
  std::uint8_t next();
  bool rawAtEnd() const { return raw_.atEnd(); }

 private:
  NibbleReader raw_;
  std::uint8_t queuedValue_ = 0;
  std::uint8_t queueCount_ = 0;
};

// Fills entries 0..wordEndCount-1 of wordEnd with end offsets into the decoded texts.
bool decodeWordLengths(std::span<const std::uint8_t> section, std::uint32_t wordEndCount,
                       std::span<std::uint32_t> wordEnd);
bool decodeFragmentTable(std::span<const std::uint8_t> section, FragmentTable& fragments);
// The number of bytes written to `decoded`, or nothing when the texts break the format.
std::optional<std::uint32_t> decodeWordTexts(std::span<const std::uint8_t> section, const FragmentTable& fragments,
                                             std::span<std::uint8_t> decoded);
// Writes the word pool from the decoded texts and turns wordEnd into pool offsets.
bool restoreLetters(const std::array<std::uint32_t, wordClassCount + 1>& classBase,
                    std::span<const std::uint8_t> decoded, WordTable& words);

}  // namespace txr
