// The three nibble decoders of the word list and the frequency alphabet they index.
#include "book/packed_text.h"

namespace txr {

// Turns the packed word list into plain arrays: where each stored text ends, a table of repeated
// fragments, and the bytes of the texts. The fragment table must be decoded before the texts,
// which copy whole entries out of it, while single characters are indexes into the alphabet below,
// the cheapest codes first. Lengths and texts are decoded apart and only meet in restoreLetters,
// which cuts the decoded bytes at the word ends.
const std::array<std::uint8_t, frequencyAlphabetSize> frequencyAlphabet{
    0x65, 0x74, 0x61, 0x6F, 0x68, 0x6E, 0x69, 0x73, 0x72, 0x64, 0x6C, 0x75, 0x77, 0x6D, 0x63, 0x20,
    0x21, 0x22, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33,
    0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3D, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55,
    0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x62, 0x66, 0x67, 0x6A, 0x6B, 0x70, 0x71, 0x76,
    0x78, 0x79, 0x7A, 0x7C, 0x82, 0x83, 0x85, 0x87, 0x8A, 0x91, 0x93, 0x9D, 0xA2, 0xA9, 0xAA, 0xB3,
    0xBA, 0xBB, 0xBC, 0xC0, 0xC1, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCC, 0xCD, 0xCE,
    0xCF, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0F, 0x10, 0x11, 0x23, 0x12,
    0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x24, 0x25, 0x80,
    0x81, 0x84, 0x86, 0x88, 0x89, 0x8B, 0x5F, 0x7E, 0x7C, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC6, 0xC7,
    0xC8, 0xC9, 0xCA, 0xCC, 0xCD, 0xCE, 0xD0,
};

// Raw 14 followed by 0..9 yields 14 and that value; 10..13 yields 14 and then 2 to 5 more 14s; 14
// yields two 14s; 15 yields 14 and the next raw nibble as it stands.
std::uint8_t TextNibbleReader::next() {
  if (queueCount_ > 0) {
    --queueCount_;
    return queuedValue_;
  }
  const std::uint8_t n = raw_.next();
  if (n != 14) return n;
  const std::uint8_t m = raw_.next();
  if (m <= 9) {
    queuedValue_ = m;
    queueCount_ = 1;
  } else if (m <= 13) {
    queuedValue_ = 14;
    queueCount_ = static_cast<std::uint8_t>(m - 8);
  } else if (m == 14) {
    queuedValue_ = 14;
    queueCount_ = 1;
  } else {
    queuedValue_ = raw_.next();
    queueCount_ = 1;
  }
  return 14;
}

bool decodeWordLengths(std::span<const std::uint8_t> section, std::uint32_t wordEndCount,
                       std::span<std::uint32_t> wordEnd) {
  if (wordEndCount == 0 || wordEndCount > wordEnd.size()) return false;
  NibbleReader reader(section);
  // Starting at -1 makes the required first code 0 give entry 0 the end 0, so word 1 begins at
  // offset 0.
  std::int64_t end = -1;
  for (std::uint32_t i = 0; i < wordEndCount; ++i) {
    std::int32_t code = reader.next();
    if (code == 15) {
      std::int32_t sum = 15;
      for (;;) {
        const std::uint8_t n = reader.next();
        sum += n;
        // Only three nibbles of 15 reach 45. They mean -1, a stored text of no bytes, which letter
        // restoration can still turn into a one-letter word.
        if (sum == 45) {
          sum = -1;
          break;
        }
        if (n != 15) break;
      }
      code = sum;
    }
    if (i == 0 && code != 0) return false;
    // A code is the length minus one: nibbles 15, 3 give 18, so the text has 19 bytes. The lowest
    // code, -1, adds nothing, so the ends never descend.
    end += code + 1;
    wordEnd[i] = static_cast<std::uint32_t>(end);
  }
  // Missing nibbles read as 0 and look like valid lengths, so a short section shows only here.
  return !reader.overran();
}

bool decodeFragmentTable(std::span<const std::uint8_t> section, FragmentTable& fragments) {
  NibbleReader reader(section);
  bool zeroSeen = false;
  for (auto& length : fragments.lengths) {
    length = reader.next();
    // A longer entry would write past its slot.
    if (length > fragmentMaxLength) return false;
    // Entries after the first empty one are never read, so a later non-empty one is a fault.
    if (zeroSeen && length != 0) return false;
    zeroSeen = zeroSeen || length == 0;
  }
  for (std::size_t entry = 0; entry < fragmentCount && fragments.lengths[entry] != 0; ++entry) {
    for (std::size_t i = 0; i < fragments.lengths[entry]; ++i) {
      const std::uint8_t n = reader.next();
      if (n < 15) {
        fragments.slots[entry][i] = frequencyAlphabet[n];
      } else {
        // Nibble 15 announces a literal byte. The high half is read in its own statement because
        // two reads in one expression would have no fixed order.
        const std::uint8_t high = reader.next();
        fragments.slots[entry][i] = static_cast<std::uint8_t>(high << 4 | reader.next());
      }
    }
  }
  return !reader.overran();
}

std::optional<std::uint32_t> decodeWordTexts(std::span<const std::uint8_t> section, const FragmentTable& fragments,
                                             std::span<std::uint8_t> decoded) {
  TextNibbleReader reader(section);
  std::uint32_t count = 0;
  auto append = [&](std::uint8_t byte) {
    if (count >= decoded.size()) return false;
    decoded[count++] = byte;
    return true;
  };
  while (!reader.rawAtEnd()) {
    const std::uint8_t first = reader.next();
    if (first == 15) {
      const std::uint8_t high = reader.next();
      const std::size_t entry = static_cast<std::size_t>(high) << 4 | reader.next();
      // An empty entry has no text, so a reference to it is refused.
      if (fragments.lengths[entry] == 0) return std::nullopt;
      for (std::size_t i = 0; i < fragments.lengths[entry]; ++i) {
        if (!append(fragments.slots[entry][i])) return std::nullopt;
      }
      continue;
    }
    std::uint32_t index = first;
    // Raw 14, 12, 3 arrives as five 14s and a 3: index 73, byte 0x66. The bound is tested on every
    // step, before the alphabet is read.
    if (first == 14) {
      std::uint8_t n = 14;
      do {
        n = reader.next();
        index += n;
        if (index >= frequencyAlphabetSize) return std::nullopt;
      } while (n == 14);
    }
    if (!append(frequencyAlphabet[index])) return std::nullopt;
  }
  return count;
}

}  // namespace txr
