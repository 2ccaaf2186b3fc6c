// What a pressed book uses of the format: each capacity with its limit, the bits per token,
// the bytes of each section, the spacing of the checkpoints, and the size against xz.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "press/encoding/book_encoder.h"
#include "press/folder/book_folder.h"

namespace txr::press {

struct CapacityUse {
  std::string name;
  std::uint64_t amount = 0;
  std::uint64_t limit = 0;
  double percent() const { return limit ? 100.0 * static_cast<double>(amount) / static_cast<double>(limit) : 0.0; }
};

std::vector<CapacityUse> capacityUses(const SectionSizes& sizes, std::uint64_t picturePlanes);

// The book's text as a plain text: words and marks as shown, line and paragraph breaks as
// line ends, the layout codes left out.
std::string renderPlainText(const std::vector<std::vector<std::uint8_t>>& texts);

// Bytes of `xz -9e` of the text, or nothing when the compressor cannot be set up.
std::optional<std::uint64_t> xzSize(std::string_view text);

// The full report of `txrpress stats`, as text or as JSON.
std::optional<std::string> statsReport(const LoadedBook& book, bool json, std::string& error);

}  // namespace txr::press
