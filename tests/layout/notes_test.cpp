// Notes in their three modes, and the line starts that a redisplay must reproduce exactly:
// inside a mark string after a dash, and around notes.
#include <gtest/gtest.h>

#include "layout/notes.h"
#include "support/note_books.h"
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

struct HiddenNoteTopCase {
  TokenList (*book)();
  const char* toTop;  // from the first screen, notes shown, to a top row inside the note
  const char* hide;
  const char* topRow;
};

class HiddenNoteTop : public ::testing::TestWithParam<HiddenNoteTopCase> {};

TEST_P(HiddenNoteTop, StartsAtTheLineHoldingTheNote) {
  OpenBook open = openChapter(GetParam().book(), TestSettings{12, 12, 4, 2});
  open.session->run(GetParam().toTop);
  ASSERT_TRUE(open.session->reader().layout.screen.lineStarts[0].formatState & style_bits::NoteStyle);
  open.session->run(GetParam().hide);
  EXPECT_EQ(rowText(open.session->text(), 0), GetParam().topRow);
}

INSTANTIATE_TEST_SUITE_P(
    Books, HiddenNoteTop,
    ::testing::Values(
        HiddenNoteTopCase{noteAfterAFullRow, "Down", "N", "Aaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbb<Note>"},
        HiddenNoteTopCase{noteAfterAFullRow, "Down", "0 N", "Aaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbb after"},
        HiddenNoteTopCase{noteAfterAnOverrunningWord, "Down Down", "N", "bbbbbbbbbbbbbbbbbb<Note> after words follow."},
        HiddenNoteTopCase{noteAfterAnOverrunningWord, "Down Down", "0 N", "bbbbbbbbbbbbbbbbbb after words follow."}));

struct RedisplayCase {
  TokenList (*book)();
  std::uint8_t notesMode;
  const char* toTop;     // from the first screen
  FormatState topFlags;  // what the top row's start has
};

class Redisplay : public ::testing::TestWithParam<RedisplayCase> {};

TEST_P(Redisplay, TheMarginsDialogClosedWithEnterComposesTheSameScreen) {
  OpenBook open = openChapter(GetParam().book(), TestSettings{12, 12, 4, GetParam().notesMode});
  open.session->run(GetParam().toTop);
  ASSERT_EQ(open.session->reader().layout.screen.lineStarts[0].formatState, GetParam().topFlags);
  const ScreenSnapshot before = open.session->snapshot();
  open.session->run("M Enter");
  EXPECT_EQ(open.session->snapshot(), before);
}

constexpr FormatState continuedVerseInNote = style_bits::PoetryStyle | style_bits::NoteStyle | line_flags::ContinuationLine;

INSTANTIATE_TEST_SUITE_P(
    Notes, Redisplay,
    ::testing::Values(RedisplayCase{noteAfterAFullVerseRow, 2, "Down", continuedVerseInNote},
                      RedisplayCase{noteAfterAQuotedVerse, 2, "Down Down Down", continuedVerseInNote},
                      RedisplayCase{noteWithAHyphenAtARowEnd, 2, "Down", continuedVerseInNote},
                      RedisplayCase{rightAlignedLineWithANote, 2, "Down", FormatState{0}},
                      // The marker ends the verse's first row: the top begins in the mark string
                      // that closes the hidden note.
                      RedisplayCase{noteAfterAFullVerseRow, 1, "Down",
                                    style_bits::PoetryStyle | line_flags::ContinuationLine}));

TEST(Notes, AVerseLinesRowsHangTheSameThroughANoteThatClosesInThem) {
  OpenBook open = openChapter(noteClosingPastItsRowInAVerse(), TestSettings{12, 12, 4, 2});
  const ScreenLines screen = open.session->text();
  unsigned row = 1;
  for (bool closed = false; !closed && row < screenRows; ++row) {
    const std::string text = rowText(screen, row);
    EXPECT_EQ(text.find_first_not_of(' '), 4U) << "row " << row << ": " << text;
    closed = text.find('>') != std::string::npos;
  }
  EXPECT_EQ(row, 4U) << "the rows of the verse line";
}

// The number of blank cells before a row's text.
std::size_t leadingBlanks(const std::string& row) { return row.find_first_not_of(' '); }

struct CentredLineCase {
  TokenList beforeNote;
  TokenList noteEnd;
  unsigned rows;
};

class CentredLineWithANote : public ::testing::TestWithParam<CentredLineCase> {};

TEST_P(CentredLineWithANote, HasEveryRowCentred) {
  const TokenList note = {"this", "is", "a", "long", "note", "that", "goes", "on", "and", "on", "for", "quite", "a",
                          "while", "so", "that", "it", "takes", "three", "rows", "when", "it", "is", "shown", "in", "full"};
  OpenBook open = openChapter(withFiller(TokenList{"\xC7"} + GetParam().beforeNote + TokenList{"\xCC"} + note +
                                         GetParam().noteEnd + TokenList{"\xCC"}),
                              TestSettings{12, 12, 4, 2});
  const ScreenLines screen = open.session->text();
  unsigned row = 0;
  for (bool closed = false; !closed && row < screenRows; ++row) {
    const std::string text = rowText(screen, row);
    const std::size_t length = text.size() - leadingBlanks(text);
    EXPECT_EQ(leadingBlanks(text), (56 - length) / 2) << "row " << row << ": " << text;
    closed = text.find('>') != std::string::npos;
  }
  EXPECT_EQ(row, GetParam().rows) << "the rows of the line and its note";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CentredLineWithANote,
    ::testing::Values(
        CentredLineCase{{"centred", "heading"}, {"on", "screen"}, 3},
        // The note's last word runs past the row in which the note closes.
        CentredLineCase{{"centred", "heading"}, {"on", "the", "screen", "so", "very", "unforgettably"}, 4},
        // The word glued before the note runs past the first row, which ends before the note.
        CentredLineCase{{"aaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbb"}, {"on", "screen"}, 4}));

// A margins change keeps the top's word on the top row, also inside a shown note where
// reading forward at the new width breaks the note's lines elsewhere; Tab after a jump brings
// that screen back, and so does the margins dialog closed with Enter.
TEST(Notes, ATopInsideANoteThatAMarginsChangeKeptComesBackTheSame) {
  TokenList note;
  for (unsigned i = 0; i < 120; ++i) note.push_back(std::string(1 + i * 7 % 9, static_cast<char>('a' + i % 26)));
  const TokenList tokens = repeated("lead", 30) + TokenList{" \xCC"} + note + TokenList{"\xCC "} + repeated("tail", 300) +
                           TokenList{".|"};
  OpenBook open = openChapter(tokens, TestSettings{12, 12, 4, 2});
  open.session->run("Down Down Down M Right Right Right Enter");
  ASSERT_TRUE(open.session->reader().layout.screen.lineStarts[0].formatState & style_bits::NoteStyle);
  const ScreenSnapshot kept = open.session->snapshot();
  open.session->run("G Enter Tab");
  EXPECT_EQ(open.session->snapshot(), kept);
  open.session->run("M Enter");
  EXPECT_EQ(open.session->snapshot(), kept);
}

// The rows after that top go on from it, past the note's end: a continued verse row among
// them comes back the same too.
TEST(Notes, AContinuedVerseRowAfterANoteThatAMarginsChangeKeptComesBackTheSame) {
  TokenList words;
  for (unsigned i = 0; i < 120; ++i) words.push_back(std::string(1 + i * 7 % 9, static_cast<char>('a' + i % 26)));
  const TokenList note(words.begin(), words.begin() + 40);
  const TokenList rest(words.begin() + 40, words.end());
  const TokenList tokens = TokenList{"\xCA"} + repeated("verse", 10) + TokenList{" \xCC"} + note + TokenList{"\xCC "} +
                           rest + TokenList{"|\xCA"} + repeated("tail", 300) + TokenList{".|"};
  OpenBook open = openChapter(tokens, TestSettings{12, 12, 4, 2});
  const auto topState = [&open] { return open.session->reader().layout.screen.lineStarts[0].formatState; };
  open.session->run("Down Down");
  ASSERT_TRUE(topState() & style_bits::NoteStyle);
  open.session->run("M Right Right Right Right Enter");
  for (unsigned row = 0; row < 10 && (topState() & style_bits::NoteStyle); ++row) open.session->run("Down");
  ASSERT_EQ(topState(), style_bits::PoetryStyle | line_flags::ContinuationLine);
  const ScreenSnapshot kept = open.session->snapshot();
  open.session->run("G Enter Tab");
  EXPECT_EQ(open.session->snapshot(), kept);
  open.session->run("M Enter");
  EXPECT_EQ(open.session->snapshot(), kept);
}

// N with the top on the second row of a centred line, the row that begins with its note:
// the note's rows are centred as reading forward in the new mode centres them.
TEST(Notes, ShowingTheNoteThatBeginsACentredLinesRowLaysItOutAsReadingForwardDoes) {
  const TokenList tokens = withFiller(TokenList{"\xC7", "aaaaaaaaaaa", "bbbbbbbbbbb", "cccccccccc", "ddddddddd", " \xCC"} +
                                      repeated("note", 30) + TokenList{"\xCC "});
  const TestSettings narrow{17, 17, 4, notesMarked};
  OpenBook marked = openChapter(tokens, narrow);
  marked.session->run("Down");
  ASSERT_EQ(rowText(marked.session->text(), 0, narrow), "<Note> .");
  marked.session->run("N");
  TestSettings inFull = narrow;
  inFull.notesMode = notesShown;
  OpenBook shown = openChapter(tokens, inFull);
  shown.session->run("Down");
  EXPECT_EQ(marked.session->snapshot(), shown.session->snapshot());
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

// The 25th row ends when a word as wide as the text runs into the note's closing label; a
// command that seeks then starts the layout afresh, with none of the styles the note saved.
TEST(Notes, ASeekFromARowEndedByAClosingLabelKeepsNoStyleOfTheNote) {
  TokenList tokens;
  for (int row = 1; row <= 24; ++row) tokens = tokens + TokenList{"row", std::to_string(row), ".~"};
  tokens = tokens + TokenList{"\xC0", "before", "\xCC", std::string(42, 'x'), "\xCC", "after", "\xC0|"} +
           repeated("tail", 300) + TokenList{".|"};
  OpenBook open = openChapter(tokens, TestSettings{19, 19, 4, 2});
  const ScreenSnapshot first = open.session->snapshot();
  ASSERT_EQ(rowText(first.text, 24, TestSettings{19, 19}), "   Before<Note:");
  open.session->run("Home");
  EXPECT_EQ(open.session->snapshot(), first);
}

}  // namespace
}  // namespace txr::testing
