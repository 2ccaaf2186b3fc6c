// Letter restoration: the words of a class are stored sorted by first letter, and a word whose
// first letter follows from the one before is stored without it, underscores stepping the letter.
#include "book/packed_text.h"

#include <cassert>

namespace txr {
namespace {

constexpr std::uint8_t underscore = 0x5F;
constexpr std::uint8_t noLetter = 0;

// One stored text made whole; false when the format gives it no meaning (an empty result).
bool restoreWord(std::span<const std::uint8_t> stored, std::uint8_t& runningLetter, WordTable& words,
                 std::uint32_t& poolEnd) {
  auto append = [&](std::uint8_t byte) {
    if (poolEnd >= words.pool.size()) return false;
    words.pool[poolEnd++] = byte;
    return true;
  };
  std::size_t next = 0;
  for (; next < stored.size() && stored[next] == underscore; ++next) {
    // Passing 'z' ends the letters; what follows is read as a fresh word start.
    if (runningLetter == 'z') {
      runningLetter = noLetter;
    } else {
      runningLetter = runningLetter == noLetter ? 'a' : static_cast<std::uint8_t>(runningLetter + 1);
    }
  }
  const std::uint32_t start = poolEnd;
  if (runningLetter != noLetter && !append(runningLetter)) return false;
  for (; next < stored.size(); ++next) {
    if (!append(stored[next])) return false;
  }
  return poolEnd > start;
}

}  // namespace

bool restoreLetters(const std::array<std::uint32_t, wordClassCount + 1>& classBase,
                    std::span<const std::uint8_t> decoded, WordTable& words) {
  const std::uint32_t wordEndCount = words.wordEndCount;
  assert(classBase[0] == 1 && classBase[wordClassCount] == wordEndCount);
  if (wordEndCount == 0 || words.wordEnd[wordEndCount - 1] > decoded.size()) return false;
  std::uint32_t poolEnd = 0;
  std::uint32_t storedStart = 0;
  for (unsigned c = 0; c < wordClassCount; ++c) {
    std::uint8_t runningLetter = noLetter;
    for (std::uint32_t w = classBase[c]; w < classBase[c + 1]; ++w) {
      const std::uint32_t storedEnd = words.wordEnd[w];
      if (!restoreWord(decoded.subspan(storedStart, storedEnd - storedStart), runningLetter, words, poolEnd)) {
        return false;
      }
      storedStart = storedEnd;
      words.wordEnd[w] = poolEnd;
    }
  }
  return true;
}

}  // namespace txr
