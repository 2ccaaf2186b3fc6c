// Latin letters lose their diacritics through two tables of base letters, one for Latin-1's
// letters and one for Latin Extended-A, with the few letters that stand for two written out;
// punctuation and spaces have their ASCII forms; anything else becomes a question mark.
#include "press/source/nearest_plain.h"

#include <array>
#include <utility>

#include "platform/character_set.h"
#include "press/source/inline_text.h"

namespace txr::press {
namespace {

// U+00C0 to U+00FF and U+0100 to U+017F; '?' marks a letter written out below.
constexpr std::string_view latin1Letters = "AAAAAA?CEEEEIIIIDNOOOOOxOUUUUY??aaaaaa?ceeeeiiiidnooooo/ouuuuy?y";
// Indexed by c - 0x0100, one letter for each code point, so all 128 places must stay filled and in
// order: U+0107 is offset 7, which gives 'c'.
constexpr std::string_view extendedLetters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNn?NnOoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

// candidate() searches this table before the letter tables, so an entry here wins over a letter
// there. The size has to grow with each added entry.
constexpr std::array<std::pair<char32_t, std::string_view>, 40> writtenOut{{
    {0x00C6, "AE"},  {0x00DE, "Th"}, {0x00DF, "ss"},  {0x00E6, "ae"},  {0x00FE, "th"},  {0x0132, "IJ"},  {0x0133, "ij"},
    {0x0149, "'n"},  {0x0152, "OE"}, {0x0153, "oe"},  {0x0218, "S"},   {0x0219, "s"},   {0x021A, "T"},   {0x021B, "t"},
    {0x2010, "-"},   {0x2011, "-"},  {0x2012, "-"},   {0x2015, "-"},   {0x201A, ","},   {0x201B, "'"},   {0x201E, "\""},
    {0x201F, "\""},  {0x2032, "'"},  {0x2033, "\""},  {0x2039, "<"},   {0x203A, ">"},   {0x2020, "+"},   {0x2021, "+"},
    {0x20AC, "EUR"}, {0x2122, "TM"}, {0x00A9, "(c)"}, {0x00AE, "(R)"}, {0x00D7, "x"},   {0xFB00, "ff"},  {0xFB01, "fi"},
    {0xFB02, "fl"},  {0xFB03, "ffi"}, {0xFB04, "ffl"}, {0x007C, "/"},  {0x007E, "-"},
}};

bool hasCode(char32_t character) {
  std::string whyNot;
  return character == ' ' || textCodeOf(character, whyNot).has_value();
}

// Combining accents, the soft hyphen, zero-width and direction marks, and the byte order mark.
// They become empty text, so an 'e' followed by U+0301 comes out as a plain "e".
bool isInvisible(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x00AD || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF;
}

bool isSpace(char32_t c) { return (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000; }

std::string candidate(char32_t c) {
  for (const auto& [character, text] : writtenOut) {
    if (character == c) return std::string(text);
  }
  if (isInvisible(c)) return {};
  if (isSpace(c)) return " ";
  if (c >= 0x00C0 && c <= 0x00FF && latin1Letters[c - 0x00C0] != '?') return std::string(1, latin1Letters[c - 0x00C0]);
  if (c >= 0x0100 && c <= 0x017F && extendedLetters[c - 0x0100] != '?') return std::string(1, extendedLetters[c - 0x0100]);
  if (c >= 0x2500 && c <= 0x257F) return "-";
  return "?";
}

}  // namespace

std::string nearestPlain(char32_t character) {
  std::string text = candidate(character);
  for (std::size_t offset = 0; offset < text.size();) {
    const std::optional<char32_t> decoded = decodeUtf8(text, offset);
    if (!decoded || !hasCode(*decoded)) return "?";
  }
  return text;
}

std::string withNearestPlain(std::string_view text, std::uint32_t& replaced) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t from = offset;
    const std::optional<char32_t> decoded = decodeUtf8(text, offset);
    if (!decoded) {
      // Stepping over one byte keeps the loop moving when nothing could be decoded.
      out += text[offset++];
      continue;
    }
    const char32_t c = *decoded;
    // Line ends and tabs match nothing in candidate(), so without this test those lacking a code
    // would turn into "?" and the lines would run together.
    const bool markup = c == '\n' || c == '\r' || c == '\t' || c == 0x2014 || c == 0x2026;
    if (markup || hasCode(c)) {
      out.append(text.substr(from, offset - from));
      continue;
    }
    out += nearestPlain(c);
    // Counts characters replaced, not bytes written: "EUR" for one euro sign adds one, and so does
    // a dropped soft hyphen. The count is added to, so the caller sets its start.
    ++replaced;
  }
  return out;
}

}  // namespace txr::press
