// The reader's 256 character codes as Unicode characters: code page 437, with the book's own
// meanings where its font redraws a code (quotation marks, dash cells, accented capitals).
// The press maps source text through it, the font generator draws glyphs by it, and the
// terminal shows cells with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace txr {

char32_t unicodeOfCode(std::uint8_t code);
// The code that shows a Unicode character; printable ASCII keeps its own code.
std::optional<std::uint8_t> codeOfUnicode(char32_t character);
// The code's character as UTF-8.
std::string utf8OfCode(std::uint8_t code);
void appendUtf8(std::string& out, char32_t character);
// Decodes the UTF-8 character at `offset` and moves past it; nothing for a malformed,
// overlong or surrogate sequence (then `offset` stays).
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& offset);

}  // namespace txr
