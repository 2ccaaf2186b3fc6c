// Chooses how each word is stored: in the case it has inside a sentence, with the case codes
// 0xC3 and 0xCE put before it wherever the reader's capitalisation rule would otherwise show
// it differently from the source.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "press/source/tokenizer.h"

namespace txr::press {

// What the reader shows for a stored word, given the flags in force before it.
std::vector<std::uint8_t> shownWord(std::span<const std::uint8_t> stored, bool sentenceStart, bool caseMark,
                                    bool allCaps);

// Turns shown words into stored ones and inserts the one-byte case-code tokens.
std::vector<ShownToken> storeCapitalisation(const std::vector<ShownToken>& shown);

// The inverse: the shown form of every word, with the case-code tokens taken out.
std::vector<ShownToken> showCapitalisation(const std::vector<ShownToken>& stored);

// Whether a mark string byte starts a sentence for the next word.
inline bool startsSentence(std::uint8_t byte) { return byte == '.' || byte == '?' || byte == '!'; }

}  // namespace txr::press
