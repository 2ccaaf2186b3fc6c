// The word list is searched first, so that the stream scan compares only a class and a value
// per token; with a single entry the scan skips the value bits of the other classes.
#include "commands/word_search.h"

#include <algorithm>

namespace txr {
namespace {

bool isSmallLetter(std::uint8_t c) { return c >= 'a' && c <= 'z'; }
bool isCapital(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }

// Only letters have another case: a mark or a digit matches itself alone.
bool firstBytesMatch(std::uint8_t word, std::uint8_t text) {
  if (word == text) return true;
  if (isSmallLetter(text)) return word == text - 0x20;
  if (isCapital(text)) return word == text + 0x20;
  return false;
}

bool textsMatch(std::span<const std::uint8_t> word, std::span<const std::uint8_t> text) {
  if (word.size() != text.size() || text.empty()) return false;
  if (text.size() == 1) return word[0] == text[0];
  return firstBytesMatch(word[0], text[0]) && std::equal(text.begin() + 1, text.end(), word.begin() + 1);
}

// The last class whose base is at most the word number; empty classes share their base
// with the next one.
std::uint8_t classOfWord(const BookData& book, std::uint32_t wordNumber) {
  std::uint8_t wordClass = 0;
  for (std::uint8_t c = 1; c < wordClassCount; ++c) {
    if (book.classBase[c] <= wordNumber) wordClass = c;
  }
  return wordClass;
}

bool isMatch(const FindMatches& matches, Token token) {
  for (unsigned i = 0; i < matches.count; ++i) {
    if (matches.entries[i].wordClass == token.wordClass && matches.entries[i].value == token.value) return true;
  }
  return false;
}

}  // namespace

FindMatches matchWordList(const BookData& book, std::span<const std::uint8_t> text) {
  FindMatches matches;
  for (std::uint32_t word = 1; word < book.words.wordEndCount && matches.count < findMatchCapacity; ++word) {
    if (!textsMatch(wordText(book, word), text)) continue;
    const std::uint8_t wordClass = classOfWord(book, word);
    matches.entries[matches.count++] = FindMatch{word - book.classBase[wordClass], wordClass};
  }
  return matches;
}

std::uint32_t endCodeTokenNumber(const BookData& book, std::uint32_t endMarkerOnce) {
  StreamCursor cursor;
  const unsigned last = checkpointCount - 1;
  seekDecoderToCheckpoint(cursor, book, last);
  std::uint32_t tokenNumber = book.checkpoints.tokens[last];
  while (!tokenPastStreamEnd(cursor, book)) {
    const Token token = decodeNextToken(cursor, book);
    ++tokenNumber;
    if (token.wordClass == onceWordClass && token.value == endMarkerOnce) break;
  }
  return tokenNumber;
}

std::optional<std::uint32_t> scanForMatch(StreamCursor& cursor, const BookData& book, const FindMatches& matches,
                                          std::uint32_t endCodeToken, std::uint32_t& tokenNumber) {
  if (matches.count == 0) return std::nullopt;
  if (matches.count == 1) {
    // Words of class 6 arrive through the escape, a token of class 0.
    const FindMatch only = matches.entries[0];
    const std::uint8_t scanned = only.wordClass == onceWordClass ? 0 : only.wordClass;
    while (tokenNumber < endCodeToken) {
      const Token token = scanToClass(cursor, book, scanned, tokenNumber);
      if (token.wordClass == noWordClass) return std::nullopt;
      if (token.wordClass == only.wordClass && token.value == only.value && tokenNumber < endCodeToken) {
        return tokenNumber;
      }
    }
    return std::nullopt;
  }
  // Most tokens are of a class no entry has, and need no comparison.
  unsigned classes = 0;
  for (unsigned i = 0; i < matches.count; ++i) classes |= 1U << matches.entries[i].wordClass;
  while (tokenNumber < endCodeToken) {
    const Token token = decodeNextToken(cursor, book);
    ++tokenNumber;
    if ((classes >> token.wordClass & 1U) != 0 && isMatch(matches, token) && tokenNumber < endCodeToken) {
      return tokenNumber;
    }
  }
  return std::nullopt;
}

std::optional<OccurrenceLayout> layoutForOccurrence(const CheckpointTable& checkpoints, std::uint32_t token,
                                                    std::uint32_t searchStart) {
  // The checkpoint from which the token is decoded; 0 means the help page.
  const int decodedFrom = findCheckpoint(checkpoints, token, 0);
  if (decodedFrom <= 0 || token < searchStart) return std::nullopt;
  const auto from = static_cast<unsigned>(decodedFrom);
  std::uint32_t displayStart = token > findBackOffTokens ? token - findBackOffTokens : 0;
  unsigned checkpoint = displayStart > checkpoints.tokens[from] ? from : std::max(from - 1, 1U);
  // Checkpoints closer together than the back-off: the screen begins at the checkpoint.
  if (displayStart <= checkpoints.tokens[checkpoint]) displayStart = checkpoints.tokens[checkpoint] + 1;
  return OccurrenceLayout{static_cast<std::uint8_t>(checkpoint), displayStart};
}

}  // namespace txr
