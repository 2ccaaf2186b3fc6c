// Words keep inner apostrophes ("don't") and the points and commas of numbers ("3.14"); a
// hyphen is a mark of its own, so that a line may break after it. A single space between two
// words is left to the reader, which places it by itself.
#include "press/source/tokenizer.h"

#include "layout/formatting_codes.h"

namespace txr::press {
namespace {

bool isDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }
bool isLetter(std::uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= 0x80 && beginsWord(b)); }

bool isCharacter(const DisplayStream& stream, std::size_t i) {
  return i < stream.size() && stream[i].kind == ItemKind::Character;
}

// Whether the character at i continues the word that ends at i - 1.
bool continuesWord(const DisplayStream& stream, std::size_t i) {
  const std::uint8_t b = stream[i].byte;
  if (beginsWord(b)) return true;
  const std::uint8_t before = stream[i - 1].byte;
  if (!isCharacter(stream, i + 1)) return false;
  const std::uint8_t after = stream[i + 1].byte;
  if (b == '\'') return isLetter(before) && isLetter(after);
  if (b == '.' || b == ',' || b == ':') return isDigit(before) && isDigit(after);
  return false;
}

// A mark string is cut where it would pass the longest word text, never right after a dash,
// whose break rule looks at the byte that follows it in the same token.
void flushMark(std::vector<std::uint8_t>& mark, SourcePosition at, std::vector<ShownToken>& tokens) {
  std::size_t start = 0;
  while (mark.size() - start > maxWordBytes) {
    std::size_t cut = start + maxWordBytes;
    while (cut > start + 1 && mark[cut - 1] == codes::Dash) --cut;
    tokens.push_back({{mark.begin() + static_cast<std::ptrdiff_t>(start), mark.begin() + static_cast<std::ptrdiff_t>(cut)},
                      false, at, std::nullopt});
    start = cut;
  }
  if (mark.size() > start) {
    tokens.push_back({{mark.begin() + static_cast<std::ptrdiff_t>(start), mark.end()}, false, at, std::nullopt});
  }
  mark.clear();
}

}  // namespace

bool beginsWord(std::uint8_t byte) { return isWordLike(byte); }

std::optional<SourceError> tokenize(const DisplayStream& stream, std::vector<ShownToken>& tokens) {
  std::vector<std::uint8_t> mark;
  SourcePosition markAt;
  for (std::size_t i = 0; i < stream.size();) {
    const DisplayItem& item = stream[i];
    if (item.kind == ItemKind::Boundary) {
      if (!mark.empty()) flushMark(mark, markAt, tokens);
      if (tokens.empty() || tokens.back().word || tokens.back().bytes.back() != codes::LineBreak) {
        return SourceError{item.at, "a checkpoint here would not follow a line break"};
      }
      if (!tokens.back().boundaryAfter || item.byte != static_cast<std::uint8_t>(BoundaryKind::TokenBreak)) {
        tokens.back().boundaryAfter = static_cast<BoundaryKind>(item.byte);
      }
      ++i;
      continue;
    }
    if (item.kind == ItemKind::Character && beginsWord(item.byte)) {
      const bool afterWord = !tokens.empty() && tokens.back().word && !tokens.back().boundaryAfter;
      if (mark.size() == 1 && mark[0] == ' ' && afterWord) {
        mark.clear();
      } else if (!mark.empty()) {
        flushMark(mark, markAt, tokens);
      }
      ShownToken word{{item.byte}, true, item.at, std::nullopt};
      std::size_t j = i + 1;
      while (isCharacter(stream, j) && continuesWord(stream, j)) word.bytes.push_back(stream[j++].byte);
      if (word.bytes.size() > maxWordBytes) {
        return SourceError{item.at, "a word of " + std::to_string(word.bytes.size()) + " characters; the longest the book can hold has " +
                                        std::to_string(maxWordBytes)};
      }
      tokens.push_back(std::move(word));
      i = j;
      continue;
    }
    if (mark.empty()) {
      markAt = item.at;
      if (item.kind == ItemKind::Character && item.byte == '_') {
        return SourceError{item.at, "an underscore cannot begin a mark string; put another mark before it"};
      }
    }
    mark.push_back(item.byte);
    ++i;
  }
  if (!mark.empty()) flushMark(mark, markAt, tokens);
  return std::nullopt;
}

}  // namespace txr::press
