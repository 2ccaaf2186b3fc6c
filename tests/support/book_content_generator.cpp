// The random book content generator.
#include "support/book_content_generator.h"

#include <algorithm>
#include <random>
#include <string_view>

#include "press/encoding/font_encoder.h"
#include "press/encoding/token_stream_encoder.h"

namespace txr::testing {
namespace {

using press::Bytes;

// Builds the content of a book from a seed and a shape: first the words of each class, then an
// optional fit to an exact number of text bytes, the token stream, the checkpoints, the font and
// perhaps a picture. The numbers are drawn from one Generator in sequence, so an added or moved
// draw changes what comes after it for the same seed. The token stream depends on the final class
// sizes, and the checkpoints on the finished stream.
constexpr std::array<std::string_view, 48> syllables{
    "the", "ing", "er",  "an", "re", "on", "en", "at",  "ou",  "ed", "ha", "to", "or", "it", "is", "hi",
    "es",  "ng",  "st",  "ar", "te", "se", "me", "wh",  "ion", "nd", "al", "le", "ly", "ca", "ro", "ti",
    "de",  "ri",  "ne",  "ea", "li", "ra", "lo", "tio", "com", "pr", "ch", "ve", "ma", "ce", "ta", "be"};
// Bytes a book also uses: capitals, punctuation, formatting codes and a few the alphabet lacks.
constexpr std::array<std::uint8_t, 16> rareBytes{'T', 'I', ',', '.', ';', '"', 0x0B, 0x60, 0x7B,
                                                 0x9D, 0xA9, 0xAA, 0xC5, 0x01, 0x5F, 0xE1};

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}
  // Gives 0 to n - 1; n must be at least 1, because n - 1 wraps around at zero.
  std::uint32_t below(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random_); }

  Bytes word() {
    Bytes text;
    const std::uint32_t parts = 1 + below(4);
    for (std::uint32_t i = 0; i < parts; ++i) {
      const std::string_view syllable = syllables[below(syllables.size())];
      text.insert(text.end(), syllable.begin(), syllable.end());
    }
    // The position is between 1 and the word's length, so the first byte stays a lower-case
    // syllable letter. The next step relies on that when it subtracts 0x20 to make a capital, as
    // from 0x61 to 0x41.
    if (below(8) == 0) text.insert(text.begin() + below(static_cast<std::uint32_t>(text.size())) + 1, rareBytes[below(16)]);
    if (below(12) == 0) text[0] = static_cast<std::uint8_t>(text[0] - 0x20);
    return text;
  }

 private:
  std::mt19937 random_;
};

// Grows or shrinks words (never below one byte, never above 45) until the total is exact.
void fitTextBytes(std::array<std::vector<Bytes>, wordClassCount>& classes, std::uint32_t target, Generator& random) {
  std::uint64_t total = 0;
  std::vector<Bytes*> words;
  for (auto& cls : classes) {
    for (Bytes& w : cls) {
      total += w.size();
      // The single-byte word 0xC4 counts towards the total but keeps its length.
      if (w != Bytes{0xC4}) words.push_back(&w);
    }
  }
  // A word already at its limit is passed over and another drawn. The target must be reachable
  // with 1 to 45 bytes in each adjustable word, or the loop does not end.
  while (total != target) {
    Bytes& w = *words[random.below(static_cast<std::uint32_t>(words.size()))];
    if (total < target && w.size() < 45) {
      w.push_back(static_cast<std::uint8_t>("etaoinsrh"[random.below(9)]));
      ++total;
    } else if (total > target && w.size() > 1) {
      w.pop_back();
      --total;
    }
  }
}

Token regularToken(Generator& random, const std::array<std::uint32_t, wordClassCount>& sizes) {
  // Shorter classes are commoner, as in a real book.
  static constexpr std::array<std::uint32_t, 6> weights{40, 20, 15, 10, 8, 7};
  for (;;) {
    // The weights add up to 100, so the subtraction stops within the six classes: a pick of 65
    // becomes 25, then 5, which is below 15 and gives class 2. An empty class leads to a new draw,
    // so at least one of the six must have words.
    std::uint32_t pick = random.below(100);
    std::uint8_t c = 0;
    while (pick >= weights[c]) pick -= weights[c++];
    if (sizes[c] > 0) return Token{c, random.below(sizes[c])};
  }
}

}  // namespace

ContentShape capacityShape() {
  ContentShape shape;
  // The last class takes what the other six leave of 14283 words: 14283 - 9135 = 5148.
  shape.classSizes = {15, 32, 128, 256, 512, 8192, 14283 - 15 - 32 - 128 - 256 - 512 - 8192};
  shape.textBytes = wordTextPoolCapacity;
  shape.streamBytes = streamBufferCapacity;
  return shape;
}

ContentShape smallShape() {
  ContentShape shape;
  shape.classSizes = {15, 20, 40, 60, 30, 100, 60};
  shape.tokenCount = 3000;
  shape.withPicture = true;
  return shape;
}

press::BookContent randomBookContent(std::uint32_t seed, const ContentShape& shape) {
  Generator random(seed);
  press::BookContent content;
  for (unsigned c = 0; c < wordClassCount; ++c) {
    for (std::uint32_t v = 0; v < shape.classSizes[c]; ++v) content.classWords[c].push_back(random.word());
    if (c != onceWordClass) std::sort(content.classWords[c].begin(), content.classWords[c].end());
  }
  auto& onceWords = content.classWords[onceWordClass];
  // The last word of this class is overwritten, so the class needs at least one word.
  onceWords.back() = Bytes{0xC4};
  if (shape.textBytes != 0) fitTextBytes(content.classWords, shape.textBytes, random);

  const auto onceCount = static_cast<std::uint32_t>(onceWords.size());
  const std::uint64_t targetBits = std::uint64_t{shape.streamBytes} * 8;
  std::uint64_t bits = 0;
  std::uint32_t onceUsed = 0;
  // Words of the once class not yet used are appended after the loop, so their share is reserved
  // here, at five bits or one token each. With 3000 tokens wanted and 20 such words left, the loop
  // stops at 2980. For a size in bytes, 32 bits are also held back.
  auto done = [&] {
    const std::uint64_t withEscapes = bits + 5ULL * (onceCount - onceUsed);
    return shape.streamBytes != 0 ? withEscapes + 32 > targetBits
                                  : content.tokens.size() + (onceCount - onceUsed) >= shape.tokenCount;
  };
  while (!done()) {
    // The last word of the once class is held back for the loop at the end, so its token closes
    // the stream.
    const bool escape = onceUsed + 1 < onceCount && random.below(20) == 0;
    const Token token = escape ? Token{onceWordClass, onceUsed++} : regularToken(random, shape.classSizes);
    // Near the exact size only five-bit tokens are added, so the last word fills up.
    if (shape.streamBytes != 0 && bits + press::tokenBitCost(token) + 5ULL * (onceCount - onceUsed) + 32 > targetBits &&
        !escape) {
      // The drawn token is dropped for this filler, which needs a word in class 0. Each filler
      // adds five bits, so the loop stops with 27 to 31 bits of the target unused.
      content.tokens.push_back(Token{0, 0});
      bits += 5;
      continue;
    }
    content.tokens.push_back(token);
    bits += press::tokenBitCost(token);
  }
  while (onceUsed < onceCount) content.tokens.push_back(Token{onceWordClass, onceUsed++});

  const auto tokenCount = static_cast<std::uint32_t>(content.tokens.size());
  content.checkpointTokens[0] = 0;
  // The range leaves out the last token and needs a stream of at least two. Duplicates can occur,
  // and sorting keeps the 0 set above in first place.
  for (unsigned i = 1; i < checkpointCount; ++i) content.checkpointTokens[i] = random.below(tokenCount - 1);
  std::sort(content.checkpointTokens.begin(), content.checkpointTokens.end());
  content.endOfBookToken = tokenCount;
  content.fontGlyphs = press::defaultBookGlyphs();
  if (shape.withPicture) {
    press::PictureImage picture;
    picture.width = static_cast<std::uint16_t>(100 + random.below(200));
    picture.height = static_cast<std::uint16_t>(20 + random.below(60));
    std::uint8_t grey = 0;
    for (std::size_t i = 0; i < std::size_t{picture.width} * picture.height; ++i) {
      // The grey is redrawn for about one pixel in six and otherwise carried on, also across row
      // ends, which gives runs of equal pixels.
      if (random.below(6) == 0) grey = static_cast<std::uint8_t>(random.below(16));
      picture.pixels.push_back(grey);
    }
    content.picture = picture;
  }
  return content;
}

}  // namespace txr::testing
