// Notes in their three modes, and the line starts that a redisplay must reproduce exactly:
// inside a mark string after a dash, and around notes.
#include <gtest/gtest.h>

#include "support/screens.h"

namespace txr::testing {
namespace {

TokenList noteSentence() { return {"before", " \xCC", "inside", "the", "note", "\xCC ", "after", ".|"}; }

struct ModeCase {
  std::uint8_t mode;
  std::string shown;
};

class NotesMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(NotesMode, ShowsTheNoteItsWay) {
  OpenBook open = openChapter(noteSentence(), TestSettings{12, 12, 4, GetParam().mode});
  EXPECT_EQ(rowText(open.session->text(), 0), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Modes, NotesMode,
                         ::testing::Values(ModeCase{0, "Before  after."}, ModeCase{1, "Before <Note> after."},
                                           ModeCase{2, "Before <Note: inside the note> after."}));

TEST(Notes, AShownNoteHasItsLabelsAndColourAndTheStylesBeforeItComeBack) {
  OpenBook open = openChapter({"\xC0", "before", "\xCC", "inside", "\xCC", "after", "\xC0|"}, TestSettings{0, 0, 4, 2});
  const ScreenSnapshot shown = open.session->snapshot();
  EXPECT_EQ(rowText(shown.text, 0, TestSettings{0, 0}), "Before<Note: inside>after");
  EXPECT_EQ(cellAttribute(shown, 0, 0), 0x78U);   // italics
  EXPECT_EQ(cellAttribute(shown, 0, 6), 0x7FU);   // the opening label
  EXPECT_EQ(cellAttribute(shown, 0, 13), 0x7CU);  // the note, not in italics
  EXPECT_EQ(cellAttribute(shown, 0, 19), 0x7FU);  // the closing label, glued
  EXPECT_EQ(cellAttribute(shown, 0, 20), 0x78U);  // italics again
}

TEST(Notes, NotesDoNotNestAndAnEmptyNoteClosesInItsOwnMarkString) {
  for (const std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
    OpenBook open = openChapter({"a", " \xCC", "b", " \xCC", "c", ". ", "d", " \xCC\xCC ", "e", ".|"},
                                TestSettings{12, 12, 4, mode});
    const std::string expected[] = {"A c. D  e.", "A <Note>c. D <Note> e.", "A <Note: b >c. D <Note: > e."};
    EXPECT_EQ(rowText(open.session->text(), 0), expected[mode]) << "mode " << int{mode};
  }
}

TEST(Notes, APageBackTargetInsideAHiddenNoteLandsOnTheLineHoldingTheNote) {
  // Shown in full, the note fills lines; hidden, the line that held its first words holds it.
  TokenList tokens = repeated("lead", 30) + TokenList{" \xCC"} + repeated("noted", 60) + TokenList{"\xCC "} +
                     repeated("tail", 300) + TokenList{".|"};
  OpenBook open = openChapter(tokens, TestSettings{12, 12, 4, 2});
  open.session->run("Down Down Down");
  const LineStart insideNote = open.session->reader().layout.screen.lineStarts[0];
  ASSERT_TRUE(insideNote.formatState & style_bits::NoteStyle);
  open.session->run("N");  // notes marked: the top was inside the note
  EXPECT_NE(rowText(open.session->text(), 0).find("<Note>"), std::string::npos);
  EXPECT_FALSE(open.session->reader().layout.screen.lineStarts[0].formatState & style_bits::NoteStyle);
}

TEST(Resume, ALineBeginningAfterADashInAMarkStringIsComposedAgainTheSameWay) {
  const TokenList tokens = repeated("abcd", 10) + TokenList{"abc", "\xC5\xC0", "italic", "\xC0 ", "plain"} +
                           repeated("word", 300) + TokenList{".|"};
  OpenBook open = openChapter(tokens);
  open.session->run("Down");
  const ScreenSnapshot before = open.session->snapshot();
  ASSERT_EQ(rowText(before.text, 0), "italic plain word word word word word word word word");
  ASSERT_EQ(cellAttribute(before, 0, 12), 0x78U);
  open.session->run("M Enter");
  EXPECT_EQ(open.session->snapshot(), before);
}

}  // namespace
}  // namespace txr::testing
