// The inline markup of a book source line: characters through the character set, escapes,
// italics, notes, dashes and the four-space code, turned into display items.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "press/source/display_stream.h"

namespace txr::press {

enum class SpaceRule : std::uint8_t {
  Flow,   // runs of blanks become one space; leading and trailing blanks go (prose)
  Keep,   // leading blanks and inner runs stay as they are; trailing blanks go (verse, rows)
};

struct InlineState {
  bool italics = false;
  bool note = false;
  std::vector<SourceError> unshown;  // characters without a code, passed over so that all are found
};

// Appends the line's items to `out`. `state` carries italics and notes from line to line, and
// gathers the characters that have no code.
std::optional<SourceError> parseInlineText(std::string_view text, SourcePosition start, SpaceRule spaces,
                                           InlineState& state, DisplayStream& out);

// The code of one character of running text, or why it cannot be shown.
std::optional<std::uint8_t> textCodeOf(char32_t character, std::string& whyNot);

}  // namespace txr::press
