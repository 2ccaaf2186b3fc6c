// The copy file name's field under its editing keys, and the file name it gives.
#include "copy/name_field.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bios_keys.h"

namespace txr {
namespace {

// Runs keys through editFileName, which changes a field and its cursor in place, and turns
// finished fields into names with dosFileName. A field has 22 places: the name part from 0 to 17,
// the dot at 18 and the extension from 19 to 21, with blanks as padding. Each part is edited on
// its own, and the expected cursor steps over the dot. The text given to fieldOf must fill the
// whole field, because it copies as many characters as the field holds.
CopyFileName fieldOf(const std::string& text) {
  CopyFileName name{};
  std::copy_n(text.begin(), name.size(), name.begin());
  return name;
}

// Six letters and twelve blanks fill the name part, so place 6 is the first free one and 19 the
// first of the extension.
const std::string initialName = "COPIED            .001";

// The keys are applied in order to one field, and only the state after the last of them is
// compared.
struct EditCase {
  const char* what;
  std::string start;
  std::uint8_t cursor;
  std::vector<KeyEvent> keys;
  std::string field;
  std::uint8_t cursorAfter;
};

class NameEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(NameEditing, ChangesTheFieldAndTheCursor) {
  const EditCase& given = GetParam();
  CopyFileName name = fieldOf(given.start);
  std::uint8_t cursor = given.cursor;
  // True means that the key belongs to the field, even if it changes nothing, as with Right at the
  // last place or Backspace at the start.
  for (const KeyEvent key : given.keys) EXPECT_TRUE(editFileName(name, cursor, key)) << given.what;
  EXPECT_EQ(std::string(name.begin(), name.end()), given.field) << given.what;
  EXPECT_EQ(cursor, given.cursorAfter) << given.what;
}

// The cast keeps a character above 127 from becoming negative where char is signed.
KeyEvent typed(char c) { return keys::keyForCharacter(static_cast<std::uint8_t>(c)); }

// Left from place 19 lands on 6, just after COPIED, and not on the padding at 17. Delete at place
// 1 moves PIED left and lets a blank in at 17, so the dot and the extension stay where they are. A
// letter typed at 17 takes the cursor to 19, past the dot. End looks for the end of the extension:
// 20 for "1" and two blanks, 19 for three blanks.
INSTANTIATE_TEST_SUITE_P(
    Keys, NameEditing,
    ::testing::Values(
        EditCase{"letters are written in capitals and the cursor moves on", initialName, 0, {typed('n'), typed('e')},
                 "NEPIED            .001", 2},
        EditCase{"Left from the extension skips the dot and the padding", initialName, 19, {keys::left},
                 initialName, 6},
        EditCase{"Right on padding in the name part goes to the extension", initialName, 6, {keys::right},
                 initialName, 19},
        EditCase{"Right on padding in the extension stays", "A                 .1  ", 20, {keys::right},
                 "A                 .1  ", 20},
        EditCase{"Right at the last place stays", initialName, 21, {keys::right}, initialName, 21},
        EditCase{"End stops after the extension's last character", "A                 .1  ", 0, {keys::end},
                 "A                 .1  ", 20},
        EditCase{"End stays on the extension's first place when it is blank", "A                 .   ", 0,
                 {keys::end}, "A                 .   ", 19},
        EditCase{"Home goes to the start", initialName, 20, {keys::home}, initialName, 0},
        EditCase{"the dot goes to the extension", initialName, 3, {typed('.')}, initialName, 19},
        EditCase{"Space blanks the rest of the name part and goes to the extension", initialName, 3, {typed(' ')},
                 "COP               .001", 19},
        EditCase{"Space in the extension blanks its rest and stays", initialName, 20, {typed(' ')},
                 "COPIED            .0  ", 20},
        EditCase{"Delete moves the rest of its part left", initialName, 1, {keys::del},
                 "CPIED             .001", 1},
        EditCase{"Delete in the extension stays in the extension", initialName, 19, {keys::del},
                 "COPIED            .01 ", 19},
        EditCase{"Backspace removes the character before the cursor", initialName, 6, {keys::backspace},
                 "COPIE             .001", 5},
        EditCase{"Backspace at the start does nothing", initialName, 0, {keys::backspace}, initialName, 0},
        EditCase{"typing the last name place goes on in the extension", "AAAAAAAAAAAAAAAAA .001", 17, {typed('b')},
                 "AAAAAAAAAAAAAAAAAB.001", 19},
        EditCase{"a drive and a folder can be typed", "                  .001", 0,
                 {typed('c'), typed(':'), typed('\\'), typed('d'), typed('\\'), typed('x')},
                 "C:\\D\\X            .001", 6}));

TEST(NameEditing, RefusesOtherCharactersAndKeys) {
  CopyFileName name = fieldOf(initialName);
  std::uint8_t cursor = 2;
  // All six keys go to the same field, so the two checks after the loop cover each of them: a
  // refused key must leave both the text and the cursor alone.
  for (const KeyEvent key : {typed('-'), typed('*'), typed('/'), keys::f1, keys::up, KeyEvent{0, 0x82}}) {
    EXPECT_FALSE(editFileName(name, cursor, key)) << int{key.charCode};
  }
  EXPECT_EQ(std::string(name.begin(), name.end()), initialName);
  EXPECT_EQ(cursor, 2);
}

TEST(DosFileName, IsEachPartWithoutItsPaddingWithTheDotOnlyBeforeAnExtensionAndNothingWithoutAName) {
  EXPECT_EQ(dosFileName(fieldOf(initialName)).view(), "COPIED.001");
  // Five characters of drive and folder and thirteen letters fill the name part's 18 places. With
  // no padding to cut, the result has all 22 characters of the field.
  EXPECT_EQ(dosFileName(fieldOf("C:\\D\\AAAAAAAAAAAAA.XYZ")).view(), "C:\\D\\AAAAAAAAAAAAA.XYZ");
  EXPECT_EQ(dosFileName(fieldOf("NAME              .   ")).view(), "NAME");
  // An extension does not make a name by itself: the result is empty and not ".001". Space typed
  // at the start of the field leaves it in this state.
  EXPECT_EQ(dosFileName(fieldOf("                  .001")).view(), "");
}

}  // namespace
}  // namespace txr
