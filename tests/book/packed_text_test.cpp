// The word list's nibble codes: length codes, fragments, the logical-nibble escapes, word
// texts, and letter restoration with the cases where its underscores can go wrong.
#include "book/packed_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "press/encoding/text_nibble_coding.h"
#include "press/encoding/underscore_coding.h"

namespace txr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds hand-written nibble sequences to the word list's decoders and checks the results against
// values worked out by hand, then lets the press's encoders and these decoders check each other on
// random input. packNibbles turns a sequence into section bytes, and decodeTexts wraps the text
// decoder with a small output room. The letter restoration tests fill a WordTable with the ends of
// the stored texts and read the restored words from its pool.
Bytes packNibbles(const std::vector<std::uint8_t>& nibbles) {
  press::NibbleWriter out;
  for (const std::uint8_t n : nibbles) out.put(n);
  return out.bytes();
}

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(WordLengths, CodesGiveLengthMinusOneAndThreeFifteensAnEmptyWord) {
  std::array<std::uint32_t, 8> ends{};
  // A 15 adds 15 and asks for another nibble: 15, 0 is 15 + 0 + 1 = 16 bytes, and 15, 15, 14 is
  // 45, the longest length. The leading 0 is the end before word 1, so six ends describe five
  // words, and the final 0 merely fills the last byte.
  const Bytes section = packNibbles({0, 15, 0, 15, 15, 0, 15, 15, 15, 15, 15, 14, 3, 0});
  ASSERT_TRUE(decodeWordLengths(section, 6, ends));
  // Words of 16, 31, 0, 45 and 4 bytes.
  EXPECT_EQ((std::vector<std::uint32_t>(ends.begin(), ends.begin() + 6)), (std::vector<std::uint32_t>{0, 16, 47, 47, 92, 96}));
  EXPECT_FALSE(decodeWordLengths(packNibbles({1, 0}), 2, ends));         // the first code must be 0
  // The codes 0 and 15, 15, 0 use up all four nibbles, leaving nothing for the third and fourth
  // ends.
  EXPECT_FALSE(decodeWordLengths(packNibbles({0, 15, 15, 0}), 4, ends));  // more codes than the section holds
}

TEST(FragmentTable, LengthsThenCharactersRunningOnWithoutRealignment) {
  // The table opens with 256 length nibbles, and the characters begin straight after them.
  std::vector<std::uint8_t> nibbles(256, 0);
  nibbles[0] = 11;
  nibbles[1] = 2;
  for (std::uint8_t i = 0; i < 11; ++i) nibbles.push_back(i);
  // The first fragment's 11 characters end after nibble 267, so this one begins in the low half of
  // a byte. After a 15 the next two nibbles are the character itself, high half first: 6, 5 is
  // 0x65.
  for (const int n : {15, 6, 5, 15, 0, 11}) nibbles.push_back(static_cast<std::uint8_t>(n));  // 'e' and 0x0B by the escape
  FragmentTable table;
  ASSERT_TRUE(decodeFragmentTable(packNibbles(nibbles), table));
  EXPECT_EQ(Bytes(table.slots[0].begin(), table.slots[0].end()), bytesOf("etaohnisrdl"));
  EXPECT_EQ(table.lengths[1], 2);
  EXPECT_EQ(table.slots[1][0], 'e');
  EXPECT_EQ(table.slots[1][1], 0x0B);

  struct Case {
    const char* name;
    std::size_t entry;
    std::uint8_t length;
  };
  // Entry 2 is empty, so giving entry 3 a length leaves a gap in the table.
  for (const Case c : {Case{"length above 11", 1, 12}, Case{"non-empty after an empty entry", 3, 1}}) {
    std::vector<std::uint8_t> broken = nibbles;
    broken[c.entry] = c.length;
    EXPECT_FALSE(decodeFragmentTable(packNibbles(broken), table)) << c.name;
  }
  // Leaves 269 nibbles, padded to 270 in whole bytes, where the lengths call for 273.
  nibbles.resize(nibbles.size() - 4);
  EXPECT_FALSE(decodeFragmentTable(packNibbles(nibbles), table)) << "section too short";
}

// A raw 14 followed by 10 stands for three logical 14s, and followed by 12 for five. A logical 14
// that really precedes a 12 therefore needs 15 between them, and 14, 15 itself is written 14, 15,
// 15.
TEST(TextNibbles, RawFourteenEscapesDeliverRunsPairsAndQueuedValues) {
  struct Case {
    std::vector<std::uint8_t> raw;
    std::vector<std::uint8_t> logical;
  };
  for (const Case& c : std::vector<Case>{
           {{14, 12}, {14, 14, 14, 14, 14}},
           {{14, 10}, {14, 14, 14}},
           {{14, 15, 12}, {14, 12}},
           {{14, 3}, {14, 3}},
           {{14, 14}, {14, 14}},
           {{7, 14, 15, 15}, {7, 14, 15}},
       }) {
    const Bytes raw = packNibbles(c.raw);
    TextNibbleReader reader(raw);
    std::vector<std::uint8_t> logical;
    // Reads as many values as expected and no more, since a sequence with an odd number of nibbles
    // is followed by padding.
    for (std::size_t i = 0; i < c.logical.size(); ++i) logical.push_back(reader.next());
    EXPECT_EQ(logical, c.logical);
  }
}

TEST(TextNibbles, ThePressSpellingReadsBackForAnyLogicalSequence) {
  std::mt19937 random(3);
  for (int trial = 0; trial < 500; ++trial) {
    std::vector<std::uint8_t> logical(1 + random() % 40);
    // At least a third of the values are 14, so runs and escapes of many shapes turn up.
    for (auto& n : logical) n = random() % 3 == 0 ? 14 : static_cast<std::uint8_t>(random() % 16);
    press::NibbleWriter out;
    press::writeRawNibbles(logical, out);
    TextNibbleReader reader(out.bytes());
    for (std::size_t i = 0; i < logical.size(); ++i) ASSERT_EQ(reader.next(), logical[i]) << trial << " at " << i;
  }
}

// Gives the decoded bytes cut to the count reported, or nullopt when the decoder refuses. The room
// of 64 bytes is small on purpose, so that overrunning it is easy to test.
std::optional<Bytes> decodeTexts(const std::vector<std::uint8_t>& raw, const FragmentTable& table) {
  Bytes decoded(64);
  const auto count = decodeWordTexts(packNibbles(raw), table, decoded);
  if (!count) return std::nullopt;
  decoded.resize(*count);
  return decoded;
}

TEST(WordTexts, LettersSumsAndFragmentsUntilTheSectionEnds) {
  FragmentTable table;
  table.lengths[0x21] = 3;
  table.slots[0x21] = {'a', 'b', 'c'};
  // 'h'; 14 then 3 (index 17, '"'); fragment 0x21; 14 14 14 then 10 (index 52, 'J'); and a
  // last half byte that decodes too.
  EXPECT_EQ(decodeTexts({4, 14, 3, 15, 2, 1, 14, 10, 10, 0}, table), bytesOf("h\"abcJe"));
  // The sum 14 + 1 gives index 15, the space.
  EXPECT_EQ(decodeTexts({14, 1}, table), bytesOf(" "));
  // Only fragment 0x21 was filled, so fragment 0 has length 0.
  EXPECT_EQ(decodeTexts({15, 0, 0}, table), std::nullopt) << "a reference to an empty fragment";
  EXPECT_EQ(decodeTexts({14, 13, 14, 13, 0, 0}, table), std::nullopt) << "an index past the alphabet";
  // Each 0 is one letter, so 70 of them exceed the 64 bytes of room.
  EXPECT_EQ(decodeTexts(std::vector<std::uint8_t>(70, 0), table), std::nullopt) << "more than the room";
}

struct RestoreCase {
  const char* name;
  std::vector<std::string> stored;  // one class's stored texts
  std::vector<std::string> words;   // empty when the class must be refused
};

// Each leading underscore moves the running letter one step, and the rest of the text follows that
// letter. After "The" and "A" there is no letter, so "__n" steps to a and then b, giving "bn"; "o"
// keeps the b, and "_" alone gives "c". A step past z returns to no letter, and a text that ends
// there has nothing to stand for and is refused.
TEST(LetterRestoration, UnderscoresStepTheRunningLetterAndPassingZEndsIt) {
  const std::string toZ(26, '_');  // from no letter up to 'z'
  const std::vector<RestoreCase> cases{
      {"whole words, then a run from none", {"The", "A", "__n", "o", "_"}, {"The", "A", "bn", "bo", "c"}},
      {"an empty text repeats the letter", {"_", "", "nd"}, {"a", "a", "and"}},
      {"later underscores are copied", {"x_y", "_b_"}, {"x_y", "ab_"}},
      {"passing z starts again at a", {toZ + "z", "__x"}, {"zz", "ax"}},
      {"passing z leaves a whole word", {toZ, "_Word"}, {"z", "Word"}},
      {"an empty text with no letter", {"", "a"}, {}},
      {"a run ending past z", {toZ, "_"}, {}},
  };
  for (const RestoreCase& c : cases) {
    auto words = std::make_unique<WordTable>();
    Bytes decoded;
    // One more than the number of words, because entry 0 is the start of word 1.
    words->wordEndCount = static_cast<std::uint32_t>(c.stored.size() + 1);
    for (std::size_t i = 0; i < c.stored.size(); ++i) {
      decoded.insert(decoded.end(), c.stored[i].begin(), c.stored[i].end());
      // The ends count stored bytes here. A successful restoreLetters replaces them with ends in
      // the pool, which is what the loop below reads.
      words->wordEnd[i + 1] = static_cast<std::uint32_t>(decoded.size());
    }
    // The first six classes are empty, so the last one holds all the words and the letter runs
    // through them without a restart.
    std::array<std::uint32_t, wordClassCount + 1> bases{1, 1, 1, 1, 1, 1, 1, words->wordEndCount};
    const bool restored = restoreLetters(bases, decoded, *words);
    ASSERT_EQ(restored, !c.words.empty()) << c.name;
    for (std::size_t i = 0; restored && i < c.words.size(); ++i) {
      const std::uint32_t start = words->wordEnd[i];
      EXPECT_EQ(std::string(words->pool.begin() + start, words->pool.begin() + words->wordEnd[i + 1]), c.words[i])
          << c.name << ", word " << i + 1;
    }
  }
}

// If the a of "_x" carried over into class 1, "yz" would come out as "ayz" and the second word
// would end at 5, not 4.
TEST(LetterRestoration, EveryClassStartsWithoutALetter) {
  auto words = std::make_unique<WordTable>();
  const Bytes decoded = bytesOf("_xyz");  // class 0: "_x", class 1: "yz"
  words->wordEndCount = 3;
  words->wordEnd[1] = 2;
  words->wordEnd[2] = 4;
  ASSERT_TRUE(restoreLetters({1, 2, 3, 3, 3, 3, 3, 3}, decoded, *words));
  EXPECT_EQ(std::string(words->pool.begin(), words->pool.begin() + words->wordEnd[2]), "axyz");
}

TEST(UnderscoreCoding, StoredTextsRestoreToTheWordsAndSaveBytes) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<Bytes> words(100 + random() % 200);
    for (Bytes& w : words) {
      w.resize(1 + random() % 6);
      // Letters crowd a, y and z, so runs pass 'z' often; some words are not letters at all.
      for (auto& b : w) b = static_cast<std::uint8_t>("aabbyz_.E"[random() % 9]);
      // A leading underscore in a word could not be told from a step of the letter once stored.
      if (w[0] == '_') w[0] = 'q';
      // A word whose second byte is an underscore cannot drop its letter; keep such words rare.
      if (trial % 4 != 3 && w.size() > 1 && w[1] == '_') w[1] = '.';
    }
    // Sorting brings equal first letters together, which is where dropping them saves bytes. Odd
    // trials are shuffled afterwards, so the letter also has to jump backwards.
    std::sort(words.begin(), words.end());
    if (trial % 2 == 1) std::shuffle(words.begin(), words.end(), random);
    const std::vector<Bytes> stored = press::storeClassWords(words);
    auto table = std::make_unique<WordTable>();
    Bytes decoded;
    table->wordEndCount = static_cast<std::uint32_t>(words.size() + 1);
    for (std::size_t i = 0; i < stored.size(); ++i) {
      // A length code reaches no further than 45 bytes, so a longer run of underscores could not
      // be stored.
      ASSERT_LE(stored[i].size(), 45U);
      decoded.insert(decoded.end(), stored[i].begin(), stored[i].end());
      table->wordEnd[i + 1] = static_cast<std::uint32_t>(decoded.size());
    }
    ASSERT_TRUE(restoreLetters({1, 1, 1, 1, 1, 1, 1, table->wordEndCount}, decoded, *table)) << trial;
    std::size_t wholeBytes = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const auto begin = table->pool.begin() + table->wordEnd[i];
      ASSERT_EQ(Bytes(begin, table->pool.begin() + table->wordEnd[i + 1]), words[i]) << trial << ", word " << i;
      wholeBytes += words[i].size();
    }
    // Shuffled words need long runs or whole spellings, so a saving is demanded of the sorted
    // trials alone.
    if (trial % 2 == 0) {
      EXPECT_LT(decoded.size(), wholeBytes);
    }
  }
}

}  // namespace
}  // namespace txr
