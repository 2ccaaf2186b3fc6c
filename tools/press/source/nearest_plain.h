// The nearest plain characters for one the book cannot show: the letter without its accent,
// the ASCII form of a typographic mark, nothing for an invisible one, "?" when there is none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace txr::press {

// UTF-8 whose characters all have a code.
std::string nearestPlain(char32_t character);

// The text with every character that has no code replaced; `replaced` counts them. Malformed
// UTF-8 is kept for the reader of the text to refuse, and so are the characters that the
// inline markup turns into codes of its own (the em dash, the ellipsis).
std::string withNearestPlain(std::string_view text, std::uint32_t& replaced);

}  // namespace txr::press
