// With fixed token widths per class, filling the narrow classes with the most frequent words
// is optimal; the order inside a class costs no stream bits, so it serves the word list:
// words that cannot have an implied first letter first, then the rest alphabetically.
#include "press/classes/class_assignment.h"

#include <algorithm>
#include <numeric>

#include "press/encoding/text_nibble_coding.h"

namespace txr::press {
namespace {

using Text = std::vector<std::uint8_t>;

bool impliedLetterPossible(const Text& text) { return text[0] >= 'a' && text[0] <= 'z'; }

// Nibbles a byte costs in the word texts; a byte outside the alphabet goes through a fragment.
std::uint32_t byteNibbles(std::uint8_t byte) { return std::min<std::uint32_t>(literalCost(byte), 3); }

std::uint32_t textNibbles(const Text& text) {
  std::uint32_t nibbles = lengthCodeCost(text.size());
  for (std::uint8_t b : text) nibbles += byteNibbles(b);
  return nibbles;
}

// Whether a word used `count` times costs less stored once per use in class 6, where each
// use is the shortest token but the text is spelt out each time (in stream order, without an
// implied first letter), than in class `wordClass` with its text once.
bool cheaperOncePerUse(const Text& text, std::uint32_t count, unsigned wordClass) {
  const std::uint32_t spelt = textNibbles(text);
  const std::uint32_t inClass = spelt - (impliedLetterPossible(text) ? byteNibbles(text[0]) : 0);
  const std::uint64_t classBits = std::uint64_t{count} * tokenBits[wordClass] + 4ull * inClass;
  const std::uint64_t onceBits = std::uint64_t{count} * tokenBits[onceWordClass] + 4ull * count * spelt;
  return onceBits < classBits;
}

bool classOrder(const Text& a, const Text& b) {
  const bool letterA = impliedLetterPossible(a);
  const bool letterB = impliedLetterPossible(b);
  if (letterA != letterB) return !letterA;
  return a < b;
}

}  // namespace

std::uint64_t streamBits(const std::vector<Token>& tokens) {
  std::uint64_t bits = 0;
  for (const Token& token : tokens) bits += tokenBits[token.wordClass];
  return bits;
}

ClassedBook assignClasses(const std::vector<ShownToken>& texts) {
  // The distinct texts in byte order, each token's among them, and how often each is used:
  // sorted once rather than kept in maps, which cost more than the rest for a small book.
  std::vector<std::uint32_t> byText(texts.size());
  std::iota(byText.begin(), byText.end(), 0U);
  std::sort(byText.begin(), byText.end(), [&](std::uint32_t a, std::uint32_t b) { return texts[a].bytes < texts[b].bytes; });
  std::vector<const Text*> distinct;
  std::vector<std::uint32_t> counts;
  std::vector<std::uint32_t> textOf(texts.size());
  for (const std::uint32_t t : byText) {
    if (distinct.empty() || *distinct.back() != texts[t].bytes) {
      distinct.push_back(&texts[t].bytes);
      counts.push_back(0);
    }
    ++counts.back();
    textOf[t] = static_cast<std::uint32_t>(distinct.size() - 1);
  }

  std::vector<std::pair<std::uint32_t, std::uint32_t>> frequent;  // count, distinct text
  std::uint64_t wordEntries = 1;
  for (std::uint32_t d = 0; d < distinct.size(); ++d) {
    if (counts[d] > 1) frequent.push_back({counts[d], d});
    wordEntries += counts[d] > 1 ? 1 : counts[d];
  }
  std::stable_sort(frequent.begin(), frequent.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Rare short words past the narrow classes are cheaper spelt out at each use, while the
  // word table has room for the extra entries.
  {
    std::size_t firstWide = 0;
    for (std::size_t c = 0; c + 1 < classCapacity.size(); ++c) firstWide += classCapacity[c];
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kept(frequent.begin(), frequent.begin() + static_cast<std::ptrdiff_t>(std::min(firstWide, frequent.size())));
    for (std::size_t i = firstWide; i < frequent.size(); ++i) {
      const auto [count, text] = frequent[i];
      if (cheaperOncePerUse(*distinct[text], count, classCapacity.size() - 1) && wordEntries + count - 1 < wordEndCapacity) {
        wordEntries += count - 1;
      } else {
        kept.push_back(frequent[i]);
      }
    }
    frequent = std::move(kept);
  }

  // Where each multiple-use text lands; texts past the last class's room are stored once per use.
  struct Place {
    std::uint8_t wordClass = onceWordClass;
    std::uint32_t value = 0;
  };
  std::vector<Place> place(distinct.size());
  ClassedBook book;
  {
    std::size_t next = 0;
    for (std::uint8_t c = 0; c < classCapacity.size(); ++c) {
      std::vector<std::uint32_t> members;
      for (std::uint32_t i = 0; i < classCapacity[c] && next < frequent.size(); ++i) members.push_back(frequent[next++].second);
      std::sort(members.begin(), members.end(),
                [&](std::uint32_t a, std::uint32_t b) { return classOrder(*distinct[a], *distinct[b]); });
      auto& words = book.classWords[c];
      for (std::uint32_t v = 0; v < members.size(); ++v) {
        words.push_back(*distinct[members[v]]);
        place[members[v]] = {c, v};
      }
    }
  }
  const auto placed = [&](std::size_t t) { return place[textOf[t]].wordClass != onceWordClass; };
  // The end code must not be the first word of class 6: if nothing else would come before
  // it there, the stream's first token is stored once more as a word of its own.
  std::size_t onceBeforeEnd = 0;
  for (std::size_t t = 0; t + 1 < texts.size(); ++t) {
    if (!placed(t)) ++onceBeforeEnd;
  }
  const bool firstStoredOnce = onceBeforeEnd == 0;

  auto& onceWords = book.classWords[onceWordClass];
  book.tokens.reserve(texts.size());
  for (std::size_t t = 0; t < texts.size(); ++t) {
    if (placed(t) && !(firstStoredOnce && t == 0)) {
      book.tokens.push_back({place[textOf[t]].wordClass, place[textOf[t]].value});
    } else {
      book.tokens.push_back({onceWordClass, static_cast<std::uint32_t>(onceWords.size())});
      onceWords.push_back(texts[t].bytes);
    }
  }
  return book;
}

}  // namespace txr::press
