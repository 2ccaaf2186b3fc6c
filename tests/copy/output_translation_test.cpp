// The plain forms of the font's special characters: a table of the codes that change, and
// what each form holds for every code.
#include "copy/output_translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace txr {
namespace {

// Holds translateForOutput to a table that gives both forms of a code side by side, then runs all
// 256 codes through it to check the rules behind the table. A last test puts a small row of cells
// through translateForDisplay, which changes them in place. The tests share no state; they call
// the translation directly and compare what it gives.
struct TranslationCase {
  std::uint8_t code;
  std::uint8_t display;
  std::uint8_t copy;
  const char* rule;
};

class OutputTranslation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(OutputTranslation, GivesEachFormItsCharacter) {
  const TranslationCase& entry = GetParam();
  EXPECT_EQ(translateForOutput(entry.code, OutputForm::Display), entry.display) << entry.rule;
  EXPECT_EQ(translateForOutput(entry.code, OutputForm::Copy), entry.copy) << entry.rule;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, OutputTranslation,
    ::testing::Values(TranslationCase{0xA9, '"', '"', "the opening quotation mark"},
                      TranslationCase{0xAA, '"', '"', "the closing quotation mark"},
                      TranslationCase{0xC5, 0xC4, 0xC4, "the dash cell becomes the line character"},
                      TranslationCase{0xDD, 0xC4, 0xC4, "the other dash cell too"},
                      TranslationCase{0x9D, ' ', ' ', "0x9D is a blank, not a star"},
                      TranslationCase{0xDF, 'A', 'A', "an accented capital A"},
                      TranslationCase{0xDE, 'O', 'O', "an accented capital O"},
                      TranslationCase{0xE0, 'E', 'E', "an accented capital E"},
                      TranslationCase{0xC4, 0xC4, 0xC4, "the line character stays in both forms"},
                      TranslationCase{'a', 'a', 'a', "letters stay"},
                      TranslationCase{0x20, 0x20, 0x20, "the lowest plain character"},
                      TranslationCase{0x80, 0x80, 0x80, "0x80 to 0x9C stay"},
                      TranslationCase{0x9C, 0x9C, 0x9C, "0x80 to 0x9C stay"},
                      TranslationCase{0x9E, 0x9E, '*', "from 0x9E up a copy holds stars"},
                      TranslationCase{0xA0, 0xA0, '*', "0xA0 to 0xA8 are starred"},
                      TranslationCase{0xA8, 0xA8, '*', "0xA0 to 0xA8 are starred"},
                      TranslationCase{0xBA, 0xBA, '*', "box drawing other than 0xC4 is starred"},
                      TranslationCase{0xFF, 0xFF, '*', "the last code"},
                      TranslationCase{0x00, 0x00, '*', "control codes are starred"},
                      TranslationCase{0x1F, 0x1F, '*', "control codes are starred"}));

TEST(OutputTranslationForms, ACopyHoldsOnlyPrintableCharactersAndTheDisplayChangesOnlyTheSpecialOnes) {
  // The codes whose display form differs from the code itself. This list and the translation have
  // to change together, since the loop below fails for a code that one treats as special and the
  // other does not.
  constexpr std::array<std::uint8_t, 8> special{0xA9, 0xAA, 0xC5, 0x9D, 0xDF, 0xDE, 0xE0, 0xDD};
  // The counter is wider than a byte: a std::uint8_t would wrap from 255 to 0 and the loop would
  // not end.
  for (unsigned code = 0; code < 256; ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    const std::uint8_t copied = translateForOutput(character, OutputForm::Copy);
    // 0x9D lies just outside the range because it copies as a blank. int{copied} prints the value
    // as a number rather than as a character.
    EXPECT_TRUE((copied >= 0x20 && copied <= 0x9C) || copied == 0xC4) << "code " << code << " copies as " << int{copied};
    const bool isSpecial = std::find(special.begin(), special.end(), character) != special.end();
    // Two truth values are compared: 0xA9 changes and is listed, 0xA0 stays and is not listed, so
    // both agree.
    EXPECT_EQ(translateForOutput(character, OutputForm::Display) != character, isSpecial) << "code " << code;
  }
}

TEST(OutputTranslationForms, TheDisplayFormRewritesCharactersAndKeepsAttributes) {
  // A copy would turn 0xA0 into a star, so this cell tells the two forms apart. The four
  // attributes differ, so a swapped one shows.
  std::array<ScreenCell, 4> cells{makeCell(0xA9, 0x7B), makeCell('W', 0x78), makeCell(0xC5, 0x79), makeCell(0xA0, 0x7C)};
  translateForDisplay(cells);
  EXPECT_EQ(cells, (std::array<ScreenCell, 4>{makeCell('"', 0x7B), makeCell('W', 0x78), makeCell(0xC4, 0x79),
                                              makeCell(0xA0, 0x7C)}));
}

}  // namespace
}  // namespace txr
