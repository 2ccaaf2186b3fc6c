// Writes the word list: each class's words through the underscore coding, their lengths as
// nibble codes, the chosen fragment table, and the texts spelt with it.
#include "press/encoding/word_list_encoder.h"

#include "book/book_file_format.h"
#include "book/packed_text.h"
#include "press/encoding/capacity_check.h"
#include "press/encoding/fragment_table_builder.h"
#include "press/encoding/nibble_writer.h"
#include "press/encoding/text_nibble_coding.h"
#include "press/encoding/underscore_coding.h"

namespace txr::press {
namespace {

// Builds the three word-list sections from the words of all classes. encodeWordList checks a
// class, stores its words through storeClassWords, and appends their lengths and texts in the same
// order, so the lengths alone mark the borders in the joined text. Only when the totals fit are
// fragments chosen from that joined text, and the same fragment list then goes into both the
// fragment section and the spelling of the texts, whose references depend on its order.
constexpr std::size_t maxWordLength = 45;

std::string wordFault(unsigned wordClass, std::size_t value, const Bytes& word) {
  const std::string where = "class " + std::to_string(wordClass) + " word " + std::to_string(value);
  // Must come before the look at word[0], which an empty word does not have.
  if (word.empty()) return where + " is empty";
  if (word.size() > maxWordLength) return where + " is longer than 45 bytes";
  if (word[0] == '_') return where + " begins with an underscore";
  return {};
}

Bytes fragmentSection(const std::vector<Bytes>& fragments) {
  NibbleWriter out;
  for (std::size_t f = 0; f < fragmentCount; ++f) {
    // Each slot gets a length nibble, 0 when unused, so the characters start at a fixed place. A
    // fragment must be at most 15 bytes long to fit.
    out.put(static_cast<std::uint8_t>(f < fragments.size() ? fragments[f].size() : 0));
  }
  for (const Bytes& fragment : fragments) {
    for (const std::uint8_t byte : fragment) {
      if (const auto nibble = fragmentCharacterNibble(byte)) {
        out.put(*nibble);
      } else {
        // A byte outside the first 15 alphabet entries takes three nibbles: 0x7A becomes 15, 7,
        // 10.
        out.put(15);
        out.put(static_cast<std::uint8_t>(byte >> 4));
        out.put(static_cast<std::uint8_t>(byte & 0x0F));
      }
    }
  }
  return out.bytes();
}

// The decoder reads one character more whenever raw nibbles remain, and a last character
// taken from a queued escape value leaves none: such a text needs one more nibble.
Bytes textSection(const std::vector<std::uint8_t>& logical, const std::vector<Bytes>& fragments,
                  std::size_t storedBytes, std::uint32_t& decodedBytes) {
  FragmentTable table;
  for (std::size_t f = 0; f < fragments.size(); ++f) {
    table.lengths[f] = static_cast<std::uint8_t>(fragments[f].size());
    std::copy(fragments[f].begin(), fragments[f].end(), table.slots[f].begin());
  }
  NibbleWriter out;
  writeRawNibbles(logical, out);
  // Room for the stored bytes and the few that a last half byte and a pad nibble add.
  std::vector<std::uint8_t> decoded(storedBytes + 4 * fragmentMaxLength);
  // Decoding what was just written shows whether every stored byte comes back.
  auto decodedCount = decodeWordTexts(out.bytes(), table, decoded).value();
  if (decodedCount < storedBytes) {
    // The added nibble may also yield extra bytes, so the count is taken again and can end above
    // storedBytes.
    out.put(0);
    decodedCount = decodeWordTexts(out.bytes(), table, decoded).value();
  }
  decodedBytes = decodedCount;
  return out.bytes();
}

}  // namespace

WordListEncoding encodeWordList(const std::array<std::vector<Bytes>, wordClassCount>& classWords) {
  WordListEncoding result;
  std::uint32_t wordNumber = 1;
  Bytes stored;
  NibbleWriter lengths;
  lengths.put(0);  // entry 0 starts word 1 at offset 0
  for (unsigned c = 0; c < wordClassCount; ++c) {
    // Classes of 3 and 5 words get bases 1 and 4, and the next class starts at 9. An empty class
    // has the same base as the one after it.
    result.classBase[c] = wordNumber;
    for (std::size_t v = 0; v < classWords[c].size(); ++v) {
      // The whole class is checked before storeClassWords sees it, since that needs non-empty
      // words of at most 45 bytes with no leading underscore.
      result.error = wordFault(c, v, classWords[c][v]);
      if (!result.error.empty()) return result;
      result.restoredTextBytes += static_cast<std::uint32_t>(classWords[c][v].size());
    }
    for (const Bytes& text : storeClassWords(classWords[c])) {
      writeLengthCode(text.size(), lengths);
      stored.insert(stored.end(), text.begin(), text.end());
    }
    wordNumber += static_cast<std::uint32_t>(classWords[c].size());
  }
  // One more than the number of words, for entry 0: 8 words give 9 entries.
  result.wordEndCount = wordNumber;
  result.error = capacityOverrun("word-end entries", wordEndCapacity, result.wordEndCount);
  // Each later check runs only while no error is set, so the first overrun is the one reported.
  if (result.error.empty()) {
    result.error = capacityOverrun("word-text bytes after letter restoration", wordTextPoolCapacity,
                                   result.restoredTextBytes);
  }
  if (result.error.empty()) {
    result.error = capacityOverrun("word-text bytes before letter restoration", decodedTextsCapacity, stored.size());
  }
  if (!result.error.empty()) return result;

  const std::vector<Bytes> fragments = chooseFragments(stored);
  result.fragmentCount = static_cast<std::uint32_t>(fragments.size());
  result.lengths = lengths.bytes();
  result.fragments = fragmentSection(fragments);
  result.texts = textSection(spellTexts(stored, fragments), fragments, stored.size(), result.storedTextBytes);
  for (const std::string& overrun : {
           // Checked again because the decoded count can exceed stored.size(), which passed above.
           capacityOverrun("word-text bytes before letter restoration", decodedTextsCapacity, result.storedTextBytes),
           capacityOverrun("packed word-text bytes (TB)", sizeFieldLimit, result.texts.size()),
           capacityOverrun("packed word-length bytes (LB)", sizeFieldLimit, result.lengths.size()),
           capacityOverrun("packed fragment bytes (MB)", fragmentBytesCapacity, result.fragments.size()),
       }) {
    if (!overrun.empty()) {
      // The sections stay filled in when an error is set, so a caller must look at error before
      // using them.
      result.error = overrun;
      break;
    }
  }
  return result;
}

}  // namespace txr::press
