// Half bytes packed high half first, as the book file's word list reads them.
#pragma once

#include <cstdint>
#include <vector>

namespace txr::press {

class NibbleWriter {
 public:
  void put(std::uint8_t nibble) {
    if (count_ % 2 == 0) {
      bytes_.push_back(static_cast<std::uint8_t>(nibble << 4));
    } else {
      bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (nibble & 0x0F));
    }
    ++count_;
  }
  std::size_t nibbleCount() const { return count_; }
  // The bytes; an odd count leaves the last low half 0.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t count_ = 0;
};

}  // namespace txr::press
