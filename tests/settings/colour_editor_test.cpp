// The colour editor as tables of keys and the colours they leave in the DAC and the
// settings, its box, and the colours the configuration file keeps.
#include "settings/colour_editor.h"

#include <gtest/gtest.h>

#include "support/screens.h"

namespace txr::testing {
namespace {

using Palette = std::array<DacColour, 8>;  // DAC 7 to 14

// A palette given role by role, as the colour sets are listed.
Palette roles(DacColour text, DacColour italics, DacColour poetry, DacColour quotations, DacColour notes,
              DacColour background) {
  // The order turns from the listing's to the DAC's: background is register 7, italics 8, text 9,
  // poetry 10, quotations 11 and notes 12. Registers 13 and 14 belong to no role, yet they are
  // compared too and must hold a default DacColour.
  return Palette{background, italics, text, poetry, quotations, notes, DacColour{}, DacColour{}};
}

// The colours a session on an undisturbed book starts with, so also what Escape has to bring back
// in the key cases.
const Palette set0 = roles({36, 39, 24}, {48, 39, 26}, {40, 40, 41}, {44, 42, 20}, {48, 50, 48}, {0, 0, 0});
const Palette set1 = roles({0, 42, 0}, {50, 50, 0}, {40, 40, 0}, {30, 43, 40}, {54, 45, 45}, {0, 0, 0});
const Palette set2 = roles({41, 35, 10}, {39, 41, 0}, {40, 40, 30}, {40, 35, 33}, {54, 45, 45}, {0, 0, 0});
const Palette set3 = roles({47, 38, 30}, {53, 30, 0}, {40, 40, 40}, {30, 43, 30}, {54, 52, 31}, {0, 0, 0});
const Palette set9 = roles({51, 40, 40}, {57, 31, 40}, {35, 50, 29}, {53, 44, 0}, {51, 51, 0}, {35, 36, 30});
const Palette greySet0 = roles({36, 39, 24}, {46, 46, 46}, {50, 50, 50}, {44, 42, 20}, {61, 61, 61}, {0, 0, 0});
const Palette greySet1 = roles({0, 0, 0}, {60, 60, 60}, {54, 54, 54}, {34, 34, 34}, {31, 31, 31}, {46, 46, 46});

// The palette comes in by value, so the shared sets stay as they are. `dacRegister` must be 7 to
// 14: register 9, the text, is element 2.
Palette changed(Palette palette, unsigned dacRegister, DacColour colour) {
  palette[dacRegister - 7] = colour;
  return palette;
}

// Reads what the screen shows at this moment. The settings hold a palette of their own, and the
// two differ while an edit is neither kept nor dropped.
Palette dacRoles(const ReaderSession& session) {
  Palette palette;
  std::copy_n(session.machine().video().dac.begin() + 7, 8, palette.begin());
  return palette;
}

// The 120 sentences come to roughly 3,800 characters, more than an 80 x 25 screen holds.
TestBookSpec longChapter() {
  TokenList tokens;
  for (int sentence = 0; sentence < 120; ++sentence) {
    tokens = tokens + TokenList{"the", "keeper", "climbed", "to", "the", "lamp", sentence % 7 == 6 ? ".~" : ". "};
  }
  return TestBookSpec{{}, {{"One", tokens + TokenList{"end", ".|"}}}, false};
}

// The box's cells, columns 1 to 25 of rows 13 to 21.
std::vector<std::string> boxRows(const ReaderSession& session) {
  // The margins choose the columns: 1 on the left and 54 on the right leave 80 - 1 - 54 = 25
  // columns, the width of the box.
  std::vector<std::string> rows;
  for (unsigned row = 13; row <= 21; ++row) rows.push_back(rowText(session.text(), row, TestSettings{1, 54, 4, 1}));
  return rows;
}

// One expected cell. The attribute has the background in its high digit and the ink in its low
// one, so 0x53 is ink 3 on background 5.
struct Look {
  unsigned row, column, attribute;
  const char* what;
};

void expectLooks(const ReaderSession& session, std::initializer_list<Look> looks) {
  const ScreenSnapshot shown = session.snapshot();
  for (const Look& look : looks) {
    EXPECT_EQ(cellAttribute(shown, look.row, look.column), look.attribute) << look.what;
  }
}

struct KeyCase {
  const char* keys;  // typed after D
  Palette shown;     // DAC 7 to 14 with the editor open
};

class ColourEditorKeys : public ::testing::TestWithParam<KeyCase> {};

// Both passes run in one session. The second can expect the same palette from the same keys only
// because Escape has put set0 back and the editor opens afresh.
TEST_P(ColourEditorKeys, ChangeTheDacAtOnceAndOnlyEnterKeepsIt) {
  const KeyCase& entry = GetParam();
  OpenBook open = openBook(longChapter());
  open.session->run(std::string("D ") + entry.keys);
  EXPECT_EQ(dacRoles(*open.session), entry.shown) << entry.keys;
  // An open editor writes to the DAC alone; the settings follow at Enter.
  EXPECT_EQ(open.session->reader().settings.palette.registers, set0) << entry.keys << ": the settings changed early";
  EXPECT_EQ(open.session->beeps(), 0U) << entry.keys;
  open.session->run("Esc");
  EXPECT_EQ(dacRoles(*open.session), set0) << entry.keys << ": Escape did not restore the colours";
  EXPECT_EQ(open.session->reader().settings.palette.registers, set0) << entry.keys;

  open.session->run(std::string("D ") + entry.keys + " Enter");
  EXPECT_EQ(dacRoles(*open.session), entry.shown) << entry.keys;
  EXPECT_EQ(open.session->reader().settings.palette.registers, entry.shown) << entry.keys;
}

// Each case starts on the red value of the text, 36, 39, 24. Values stop at 0 and 63, while Up and
// Down wrap: Up from red reaches blue, so "Up Right" makes 24 into 25. Changing the role keeps
// earlier edits, but D replaces them all with the next set and selects the text's red again: after
// "B Down D", Right raises set1's text red from 0 to 1. The tenth D comes round to set0.
INSTANTIATE_TEST_SUITE_P(
    Keys, ColourEditorKeys,
    ::testing::Values(KeyCase{"Right", changed(set0, 9, {37, 39, 24})},
                      KeyCase{"Left Left", changed(set0, 9, {34, 39, 24})},
                      KeyCase{"End Right", changed(set0, 9, {63, 39, 24})},
                      KeyCase{"Home Left", changed(set0, 9, {0, 39, 24})},
                      KeyCase{"Home End", changed(set0, 9, {63, 39, 24})},
                      KeyCase{"Down Right", changed(set0, 9, {36, 40, 24})},
                      KeyCase{"Up Right", changed(set0, 9, {36, 39, 25})},
                      KeyCase{"Down Down Down Right", changed(set0, 9, {37, 39, 24})},
                      KeyCase{"I Down End", changed(set0, 8, {48, 63, 26})},
                      KeyCase{"B Right Right", changed(set0, 7, {2, 0, 0})},
                      KeyCase{"Q Up Home", changed(set0, 11, {44, 42, 0})},
                      KeyCase{"N Home", changed(set0, 12, {0, 50, 48})},
                      KeyCase{"P Down Down Left", changed(set0, 10, {40, 40, 40})},
                      KeyCase{"I Right T Right", changed(changed(set0, 8, {49, 39, 26}), 9, {37, 39, 24})},
                      KeyCase{"D", set1},
                      KeyCase{"D D", set2},
                      KeyCase{"D D D D D D D D D", set9},
                      KeyCase{"D D D D D D D D D D", set0},
                      KeyCase{"B Down D Right", changed(set1, 9, {1, 42, 0})},
                      KeyCase{"N End D N Right", changed(set1, 12, {55, 45, 45})}));

TEST(ColourEditor, DThreeTimesThenEscapeLeavesTheColoursAsTheyWere) {
  OpenBook open = openBook(longChapter());
  // Keeping a changed background first makes the starting colours differ from set0, so Escape must
  // restore the kept colours and not merely the first set.
  open.session->run("D B End Enter");
  const Palette before = dacRoles(*open.session);
  ASSERT_NE(before, set0);
  const ScreenSnapshot screen = open.session->snapshot();
  // The first D opens the editor and the other three step through the sets to set3.
  open.session->run("D D D D");
  EXPECT_EQ(dacRoles(*open.session), set3);
  open.session->run("Esc");
  EXPECT_EQ(dacRoles(*open.session), before);
  EXPECT_EQ(open.session->snapshot(), screen);
}

// The colour number is red * 4096 + green * 64 + blue: for the text, 36 * 4096 + 39 * 64 + 24 =
// 149976.
TEST(ColourEditor, TheBoxShowsTheRolesTheValuesAndTheColourNumber) {
  OpenBook open = openBook(longChapter());
  open.session->run("D");
  EXPECT_EQ(boxRows(*open.session), (std::vector<std::string>{
                                        "╔════════════╤══════════╗",
                                        "║ Text       │ Red   36 ║",
                                        "║ Italics    │ Green 39 ║",
                                        "║ Poetry     │ Blue  24 ║",
                                        "║ Quotations │          ║",
                                        "║ Notes      │          ║",
                                        "║ Background │          ║",
                                        "║ Defaults   │   149976 ║",
                                        "╚════════════╧══════════╝",
                                    }));
  // The highlight of the selected label runs from column 4 to column 12, whatever the label's
  // length; the hot letter in column 3 has its own attribute.
  expectLooks(*open.session,
              {{14, 3, 0x60, "the selected role's hot letter"}, {14, 4, 0x53, "its label"},
               {14, 12, 0x53, "its label's last highlighted cell"}, {14, 13, 0x06, "past it"},
               {15, 3, 0x04, "another hot letter"}, {20, 3, 0x04, "the Defaults hot letter"},
               {15, 4, 0x06, "another label"}, {14, 16, 0x04, "Red"}, {15, 16, 0x03, "Green"}, {16, 16, 0x01, "Blue"},
               {14, 22, 0x53, "the selected red value"}, {15, 22, 0x05, "green"}, {16, 23, 0x05, "blue"},
               {14, 14, 0x06, "the divider"}, {13, 1, 0x06, "the frame"}});
  open.session->run("I Down");
  EXPECT_EQ(boxRows(*open.session)[1], "║ Text       │ Red   48 ║");
  EXPECT_EQ(boxRows(*open.session)[7], "║ Defaults   │   199130 ║");
  expectLooks(*open.session, {{14, 3, 0x04, "Text's hot letter again"}, {14, 4, 0x06, "Text's label again"},
                              {15, 3, 0x60, "Italics' hot letter"}, {15, 11, 0x53, "Italics' label"},
                              {14, 22, 0x05, "red"}, {15, 22, 0x53, "the selected green value"}});
  // Green, blue and then, by wrapping, red go to 63, which gives the largest number, 63 * 4096 +
  // 63 * 64 + 63 = 262143.
  open.session->run("End Down End Down End");
  EXPECT_EQ(boxRows(*open.session)[7], "║ Defaults   │   262143 ║");
  EXPECT_EQ(open.session->beeps(), 0U);
  // A key the editor has no use for beeps once. The count runs over the whole session, so the zero
  // above covers all the earlier keys.
  open.session->run("x");
  EXPECT_EQ(open.session->beeps(), 1U);
}

TEST(ColourEditor, ItAlwaysOpensOnTextRedAndTheFirstSet) {
  OpenBook open = openBook(longChapter());
  // Set2 is kept by Enter, yet the next "D D" shows set1 and not set3: stepping starts over at
  // each opening.
  open.session->run("D D D Enter D D");
  EXPECT_EQ(dacRoles(*open.session), set1);
  open.session->run("Esc D Right");
  EXPECT_EQ(dacRoles(*open.session), changed(set2, 9, {42, 35, 10}));
}

TEST(ColourEditor, ValuesFromADamagedFileStayWithinTheirRange) {
  TestBook book(longChapter());
  std::vector<std::uint8_t> record = settingsRecord({});
  // The colours start at byte 6 of the record, so every one of them becomes 0xFF, beyond the DAC's
  // limit of 63.
  std::fill(record.begin() + 6, record.end(), 0xFF);
  writeConfigFile(book.files().file("TXR314.CNF"), record);
  ReaderSession session(book.folder(), book.edition());
  session.run("Enter D");
  EXPECT_EQ(session.machine().video().dac[9], (DacColour{63, 63, 63}));
  EXPECT_EQ(boxRows(session)[7], "║ Defaults   │   262143 ║");
  // Right on each of the three values at 63 must neither pass the limit nor wrap to 0, in the
  // settings as well.
  session.run("Right Down Right Down Right Enter");
  EXPECT_EQ(session.reader().settings.palette.registers[2], (DacColour{63, 63, 63}));
}

TEST(ColourEditor, EnterThenSaveWritesTheNewColoursIntoTheConfigurationFile) {
  OpenBook open = openBook(longChapter());
  open.session->run("D B Right Right Enter S");
  // From byte 6 come three bytes for each register from DAC 7 on: the background 2, 0, 0, then
  // italics 0x30, 0x27, 0x1A, which is 48, 39, 26.
  EXPECT_EQ(readFileBytes(open.book->files().file("TXR314.CNF")),
            (std::vector<std::uint8_t>{0x02, 0x0C, 0x0C, 0x04, 0x00, 0x01, 0x02, 0x00, 0x00, 0x30, 0x27, 0x1A, 0x24, 0x27, 0x18,
                                       0x28, 0x28, 0x29, 0x2C, 0x2A, 0x14, 0x30, 0x32, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  // Set1 has a background red of 0, so a 0x02 still in byte 6 shows that Escape dropped it before
  // the save.
  open.session->run("D D Esc S");
  EXPECT_EQ(readFileBytes(open.book->files().file("TXR314.CNF"))[6], 0x02);
}

class GreyColourEditor : public ::testing::Test {
 protected:
  GreyColourEditor() : book(longChapter()), session(book.folder(), book.edition(), greyOptions()) { session.run("Enter"); }
  static SessionOptions greyOptions() {
    SessionOptions options;
    options.commandTail = "/m";
    return options;
  }
  // The book stays declared before the session, which is built from its folder and edition.
  TestBook book;
  ReaderSession session;
};

// Opening shows greySet0, and each further D switches to the other set.
TEST_F(GreyColourEditor, DAlternatesBetweenTheTwoGreySetsStartingWithSetOne) {
  session.run("D");
  EXPECT_EQ(dacRoles(session), greySet0);
  for (const Palette* expected : {&greySet1, &greySet0, &greySet1, &greySet0}) {
    session.run("D");
    EXPECT_EQ(dacRoles(session), *expected);
  }
  session.run("Esc");
  EXPECT_EQ(dacRoles(session), greySet0);
}

TEST_F(GreyColourEditor, TheGreenLabelIsInTheBoxColour) {
  session.run("D");
  // Without "/m" this label has attribute 0x03; here it takes 0x06, the frame's, while Red keeps
  // 0x04.
  expectLooks(session, {{15, 16, 0x06, "Green"}, {14, 16, 0x04, "Red"}});
}

}  // namespace
}  // namespace txr::testing
