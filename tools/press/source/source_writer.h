// Writes a pressed book back as a book source: the header from the edition, the help page
// as its rows, and the body as the blocks that lay out to exactly the same tokens.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "press/source/checkpoint_plan.h"
#include "startup/edition_file.h"

namespace txr::press {

struct WrittenSource {
  std::string text;
  std::string error;  // non-empty when the stream holds something no source can say
};

// `texts` are the stored token texts up to and including the end code; `checkpointTokens`
// the book's checkpoint table.
WrittenSource writeBookSource(const std::vector<std::vector<std::uint8_t>>& texts,
                              const std::array<std::uint32_t, checkpoints>& checkpointTokens,
                              const EditionFile& edition, const std::optional<std::string>& pictureName);

}  // namespace txr::press
