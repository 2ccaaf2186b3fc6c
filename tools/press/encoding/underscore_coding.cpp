// A shortest-path choice over the running letter: for every word and every letter that can
// stand before it, the cheapest way to store the word from there, in estimated raw nibbles
// (length code plus characters, an underscore at the price of a fragment reference, since the
// fragment table will hold it).
#include "press/encoding/underscore_coding.h"

#include <array>
#include <limits>

#include "press/encoding/text_nibble_coding.h"

namespace txr::press {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t underscore = 0x5F;
constexpr unsigned none = 0;  // states 1..26 are the letters 'a'..'z'
constexpr unsigned stateCount = 27;
constexpr std::size_t maxStoredLength = 45;
constexpr std::uint32_t underscoreCost = 3;
constexpr std::uint32_t infinite = std::numeric_limits<std::uint32_t>::max() / 2;

unsigned letterState(std::uint8_t byte) { return byte >= 'a' && byte <= 'z' ? byte - 'a' + 1U : none; }

struct Choice {
  std::uint32_t underscores = 0;
  bool dropsLetter = false;  // the word's first letter is implied
  unsigned nextState = none;
};

// What spelling a word costs whole and without its first letter, worked out once per word.
struct SpelledWord {
  std::uint32_t whole = 0;
  std::uint32_t afterFirst = 0;
};

SpelledWord spelledWord(const Bytes& word) {
  SpelledWord spelled;
  for (std::size_t i = 0; i < word.size(); ++i) {
    spelled.whole += literalCost(word[i]);
    if (i > 0) spelled.afterFirst += literalCost(word[i]);
  }
  return spelled;
}

std::uint32_t storedCost(const Bytes& word, const SpelledWord& spelled, const Choice& choice) {
  const std::size_t dropped = choice.dropsLetter ? 1 : 0;
  return lengthCodeCost(choice.underscores + word.size() - dropped) + choice.underscores * underscoreCost +
         (choice.dropsLetter ? spelled.afterFirst : spelled.whole);
}

// At most four ways, held in place: the choice is made for every word at every letter.
struct Choices {
  std::array<Choice, 4> ways{};
  std::size_t count = 0;
  const Choice* begin() const { return ways.data(); }
  const Choice* end() const { return ways.data() + count; }
};

// The letter a word can leave running (its first), or none.
unsigned droppableLetter(const Bytes& word) {
  // Without its letter the word must not start with an underscore, which would join the run.
  const bool letterCanDrop = word.size() < 2 || word[1] != underscore;
  return letterCanDrop ? letterState(word[0]) : none;
}

// The ways to store `word` with the running letter at `state`.
Choices choicesFrom(const Bytes& word, unsigned state) {
  Choices choices;
  const auto add = [&](const Choice& choice) {
    if (choice.underscores + word.size() - (choice.dropsLetter ? 1 : 0) <= maxStoredLength) {
      choices.ways[choices.count++] = choice;
    }
  };
  const unsigned letter = droppableLetter(word);
  // Underscores that carry the letter past 'z' and leave none.
  const std::uint32_t toNone = state == none ? 0 : stateCount - state;
  if (letter != none) {
    if (state == letter) add({0, true, letter});
    if (state < letter) add({letter - state, true, letter});
    if (state != none) add({toNone + letter, true, letter});
  }
  add({toNone, false, none});
  return choices;
}

Bytes storedText(const Bytes& word, const Choice& choice) {
  Bytes text(choice.underscores, underscore);
  text.insert(text.end(), word.begin() + (choice.dropsLetter ? 1 : 0), word.end());
  return text;
}

}  // namespace

std::vector<Bytes> storeClassWords(const std::vector<Bytes>& words) {
  const std::size_t count = words.size();
  // best[i][s]: cheapest cost of storing words i.. with the running letter at s.
  std::vector<std::array<std::uint32_t, stateCount>> best(count + 1);
  std::vector<std::array<Choice, stateCount>> chosen(count);
  best[count].fill(0);
  for (std::size_t i = count; i-- > 0;) {
    const SpelledWord spelled = spelledWord(words[i]);
    // Every word leaves either no letter running or its own, so only those two states can
    // stand before the next word.
    const std::array<unsigned, 2> reachable{none, i == 0 ? none : droppableLetter(words[i - 1])};
    for (const unsigned state : reachable) {
      best[i][state] = infinite;
      for (const Choice& choice : choicesFrom(words[i], state)) {
        const std::uint32_t cost = storedCost(words[i], spelled, choice) + best[i + 1][choice.nextState];
        if (cost < best[i][state]) {
          best[i][state] = cost;
          chosen[i][state] = choice;
        }
      }
    }
  }
  std::vector<Bytes> stored;
  stored.reserve(count);
  unsigned state = none;
  for (std::size_t i = 0; i < count; ++i) {
    const Choice& choice = chosen[i][state];
    stored.push_back(storedText(words[i], choice));
    state = choice.nextState;
  }
  return stored;
}

}  // namespace txr::press
