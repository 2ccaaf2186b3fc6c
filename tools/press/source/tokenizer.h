// Cuts a display stream into the reader's tokens: words (a run that starts with a word-like
// byte) and mark strings (everything between words, spaces included), so that the reader's
// own spacing rule gives back the stream's spaces.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "press/source/display_stream.h"

namespace txr::press {

inline constexpr std::size_t maxWordBytes = 45;

struct ShownToken {
  std::vector<std::uint8_t> bytes;  // a word as shown, or a mark string as applied
  bool word = false;
  SourcePosition at;
  std::optional<BoundaryKind> boundaryAfter;  // a checkpoint (or a token break) follows
};

std::optional<SourceError> tokenize(const DisplayStream& stream, std::vector<ShownToken>& tokens);

// True for a byte that begins a word token.
bool beginsWord(std::uint8_t byte);

}  // namespace txr::press
