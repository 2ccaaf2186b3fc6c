// F and A on small books whose every token a test knows: which word-list entries a text
// matches, where the occurrence is shown and highlighted, the messages and what follows
// them, hits inside hidden notes, and books that break what the press keeps.
#include "commands/find_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "support/screens.h"

namespace txr::testing {
namespace {

// The token number of the `occurrence`-th token (from 0) with this text.
std::uint32_t tokenNumberOf(const TestBook& book, const std::string& text, unsigned occurrence = 0) {
  const auto& texts = book.streamTexts();
  auto at = texts.begin();
  // The step past a hit happens only when another occurrence is wanted; without it the next search
  // would find the same token again.
  for (unsigned n = 0;; ++n, ++at) {
    at = std::find(at, texts.end(), text);
    // The end is tested before the iterator moves on, so asking for an occurrence too many throws
    // instead of running past the list.
    if (at == texts.end()) throw std::invalid_argument("no such token: " + text);
    // Token numbers count from 1, so the token at index 0 has number 1.
    if (n == occurrence) return static_cast<std::uint32_t>(at - texts.begin() + 1);
  }
}

// The first run of cells in the search highlight's attribute.
struct HighlightRun {
  unsigned row = 0;
  unsigned column = 0;
  std::string text;
};

// Scans row by row from the top left, so the run returned is the first in reading order. Nothing
// highlighted gives nullopt, and callers assert a value before they read the run when a missing
// highlight is a likely failure.
std::optional<HighlightRun> highlightOf(const ReaderSession& session) {
  const VideoHardware& video = session.machine().video();
  for (unsigned row = 0; row < displayRows; ++row) {
    for (unsigned column = 0; column < displayColumns; ++column) {
      // A cell holds its attribute in the high byte and its character code in the low byte.
      if (displayedCell(video, row, column) >> 8 != attributes::Marker) continue;
      HighlightRun run{row, column, {}};
      // The inner loop moves the same column variable and stops at the right edge, so a run never
      // continues on the next row. The return right after it makes the changed column harmless to
      // the outer loop.
      while (column < displayColumns && displayedCell(video, row, column) >> 8 == attributes::Marker) {
        run.text += static_cast<char>(displayedCell(video, row, column++) & 0xFF);
      }
      return run;
    }
  }
  return std::nullopt;
}

// Looks at one row at a time, so a text that wraps onto a second row is not found.
bool showsText(const ReaderSession& session, const std::string& text) {
  for (const std::string& row : session.text()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// The reference points into the session's own state, so it shows the top line of the latest screen
// if it is kept across further keys.
const LineStart& top(const ReaderSession& session) { return session.reader().layout.screen.lineStarts[0]; }

// Three spelling of one word far apart, and a word twice on the first screen and once later.
TestBookSpec spellings() {
  // Counted from the chapter's first token as 1, "early" is 1 and 504, "The" 202, "the" 503, "THE"
  // 905, "A" 1206 and "a" 1507. The tests depend on this order: "The" comes before "the", and "A"
  // before "a".
  const TokenList chapter = TokenList{"early"} + repeated("word", 200) + TokenList{"The"} + repeated("word", 300) +
                            TokenList{"the", "early"} + repeated("word", 400) + TokenList{"THE"} + repeated("word", 300) +
                            TokenList{"A"} + repeated("word", 300) + TokenList{"a"} + repeated("word", 100) +
                            TokenList{".|"};
  return TestBookSpec{{}, {{"One", chapter}}, false};
}

TEST(FindWord, TheMatchesTheEntriesSpeltTheAndTheAndCapitalsAreTheSameSearch) {
  OpenBook open = openBook(spellings());
  open.session->run("F \"the\" Enter");
  const FindState& find = open.session->reader().commands.find;
  ASSERT_EQ(find.matches.count, 2U) << "the and The, not THE";
  EXPECT_EQ(open.session->reader().layout.positioning.highlightToken, tokenNumberOf(*open.book, "The"));
  const ScreenSnapshot lower = open.session->snapshot();
  ASSERT_EQ(highlightOf(*open.session)->text, "The");
  // Tab goes back to the first screen, which has no highlight, so the equality below must come
  // from the second search and not from a screen left standing.
  open.session->run("Tab F \"THE\" Enter");
  EXPECT_EQ(open.session->snapshot(), lower);
  EXPECT_EQ(open.session->reader().commands.find.matches.count, 2U);
}

TEST(FindWord, AWordStoredOnlyInCapitalsIsFoundByTheSecondPassAndKeptInCapitals) {
  const TokenList chapter = repeated("word", 300) + TokenList{"NASA"} + repeated("word", 300) + TokenList{".|"};
  OpenBook open = openBook(TestBookSpec{{}, {{"One", chapter}}, false});
  open.session->run("F \"nasa\" Enter");
  ASSERT_TRUE(highlightOf(*open.session));
  EXPECT_EQ(highlightOf(*open.session)->text, "NASA");
  // The text typed as "nasa" has been replaced in the editor by the capitals that matched. Only
  // the first `length` characters of the buffer are the text.
  const LineEditorState& editor = open.session->reader().commands.editor;
  EXPECT_EQ(std::string(editor.buffer.begin(), editor.buffer.begin() + editor.length), "NASA");
}

TEST(FindWord, AOneLetterSearchMatchesOnlyThatLetterInThatCase) {
  OpenBook open = openBook(spellings());
  // Typed either way, the letter leads to the small "a". The capital "A" stands 301 tokens
  // earlier, so a search that accepted both cases would stop there and have two matching entries.
  for (const char* typed : {"F \"a\" Enter", "Tab F \"A\" Enter"}) {
    open.session->run(typed);
    EXPECT_EQ(open.session->reader().commands.find.matches.count, 1U) << typed;
    EXPECT_EQ(open.session->reader().layout.positioning.highlightToken, tokenNumberOf(*open.book, "a")) << typed;
  }
}

TEST(FindWord, TheHitIsHighlightedAFewLinesBelowTheTopAndOnlyTheWordIs) {
  OpenBook open = openBook(spellings());
  open.session->run("F \"the\" Enter");
  const std::optional<HighlightRun> hit = highlightOf(*open.session);
  ASSERT_TRUE(hit);
  // The hit is given some lines of context above it but stays near the top: row 0 would mean no
  // context, and anything past row 5 too much.
  EXPECT_GE(hit->row, 1U);
  EXPECT_LE(hit->row, 5U);
  const ScreenSnapshot shown = open.session->snapshot();
  // The cells on both sides of the word keep the text attribute. The offset 3 in the next check is
  // the length of "The", so it reads the first cell after the word.
  EXPECT_EQ(cellAttribute(shown, hit->row, hit->column - 1), attributes::Text);
  EXPECT_EQ(cellAttribute(shown, hit->row, hit->column + 3), attributes::Text);
  EXPECT_EQ(open.session->beeps(), 0U);
}

TEST(FindWord, DownInsteadOfEnterSearchesOnFromTheCurrentScreen) {
  OpenBook open = openBook(spellings());
  // Confirms that the first occurrence is on the current screen, the one Down must pass over. The
  // stream holds "early"; the display gives the first word of the text a capital.
  ASSERT_TRUE(showsText(*open.session, "Early"));
  open.session->run("F \"early\" Down");
  EXPECT_EQ(open.session->reader().layout.positioning.highlightToken, tokenNumberOf(*open.book, "early", 1));
  // Enter searches from the beginning of the text, not from the screen that Down has just shown,
  // so it comes back to the first occurrence.
  open.session->run("F \"early\" Enter");
  EXPECT_EQ(open.session->reader().layout.positioning.highlightToken, tokenNumberOf(*open.book, "early", 0));
}

TEST(FindWord, PassingAnOccurrenceOverKeepsScanningByClassAcrossWordsUsedOnce) {
  // Sixteen words more frequent than "early", so its entry is of a class the scan skips, and
  // words used once between its two occurrences.
  TokenList chapter = TokenList{"early"};
  // With "early" as token 1, the sixteen fillers take tokens 2 to 321 and the thirty single words
  // 322 to 351, so the second "early" is token 352. Twenty uses of each filler outnumber the two
  // of "early".
  for (int word = 0; word < 16; ++word) chapter = chapter + repeated("filler" + std::to_string(word), 20);
  for (int once = 0; once < 30; ++once) chapter = chapter + TokenList{"once" + std::to_string(once)};
  chapter = chapter + TokenList{"early"} + repeated("filler0", 300) + TokenList{".|"};
  OpenBook open = openBook(TestBookSpec{{}, {{"One", chapter}}, false});
  open.session->run("F \"early\" Down");
  ASSERT_EQ(open.session->reader().commands.find.matches.count, 1U);
  // Checks the premise of the test: were the entry of class 0, the scan would not pass over it by
  // class and the case above would go untested.
  EXPECT_GT(open.session->reader().commands.find.matches.entries[0].wordClass, 0U);
  EXPECT_EQ(open.session->reader().layout.positioning.highlightToken, tokenNumberOf(*open.book, "early", 1));
  EXPECT_EQ(highlightOf(*open.session)->text, "early");
}

TEST(FindWord, OnlyALetterMatchesInTheOtherCase) {
  // "1st" must not find "Qst", nor "[x" find "{x": the other case is a letter's alone.
  const TokenList chapter = repeated("word", 100) + TokenList{"Qst", "{x"} + repeated("word", 100) + TokenList{".|"};
  // In ASCII a small letter is its capital plus 0x20. The same sum turns "1" (0x31) into "Q"
  // (0x51) and "[" (0x5B) into "{" (0x7B), so a case change applied to every character would find
  // both tokens.
  for (const char* typed : {"1st", "[x"}) {
    OpenBook open = openBook(TestBookSpec{{}, {{"One", chapter}}, false});
    open.session->run(std::string("F \"") + typed + "\" Enter");
    EXPECT_EQ(open.session->reader().commands.find.matches.count, 0U) << typed;
    EXPECT_TRUE(showsText(*open.session, "Not Found!")) << typed;
  }
}

TEST(FindWord, EscapeOrAnEmptyTextClosesTheBoxWithoutATrace) {
  OpenBook open = openBook(spellings());
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("F \"the\" Esc");
  EXPECT_EQ(open.session->snapshot(), reading);
  // Backspace removes the only letter, so Enter confirms an empty text.
  open.session->run("F \"x\" Backspace Enter");
  EXPECT_EQ(open.session->snapshot(), reading);
  // Nothing was a jump.
  open.session->run("Tab");
  EXPECT_EQ(open.session->beeps(), 1U);
}

// "target" three times, each on a screen of its own.
TestBookSpec threeTargets() {
  // Runs of 400 words put "target" at tokens 401, 802 and 1203 of the chapter, far enough apart
  // that no screen shows two of them.
  const TokenList stretch = repeated("word", 400);
  return TestBookSpec{{}, {{"One", stretch + TokenList{"target"} + stretch + TokenList{"target"} + stretch +
                                       TokenList{"target"} + stretch + TokenList{".|"}}},
                      false};
}

TEST(FindAgain, FindsTheNextUntilNoFurtherOccurrencesAndSaysSoAtOnceUntilANewFind) {
  OpenBook open = openBook(threeTargets());
  // A reference, so every check below reads the value left by the keys that ran just before it.
  const std::uint32_t& highlight = open.session->reader().layout.positioning.highlightToken;
  open.session->run("F \"target\" Enter");
  EXPECT_EQ(highlight, tokenNumberOf(*open.book, "target", 0));
  open.session->run("A");
  EXPECT_EQ(highlight, tokenNumberOf(*open.book, "target", 1));
  open.session->run("A");
  EXPECT_EQ(highlight, tokenNumberOf(*open.book, "target", 2));
  const ScreenSnapshot third = open.session->snapshot();
  open.session->run("A");
  EXPECT_TRUE(showsText(*open.session, "No further occurrences."));
  EXPECT_EQ(open.session->beeps(), 0U);
  open.session->run("Esc");
  // Only the text is compared, not the attributes, so this says nothing about whether the word is
  // still highlighted.
  EXPECT_EQ(open.session->text(), third.text) << "the screen of the last occurrence, shown again";
  // The flag outlives the closed message. That is why the next A can answer at once, without
  // another scan.
  EXPECT_TRUE(open.session->reader().commands.find.endReached);
  open.session->run("A");
  EXPECT_TRUE(showsText(*open.session, "No further occurrences."));
  // A new F clears the flag and, confirmed with Enter, starts again from the beginning of the
  // text.
  open.session->run("Esc F \"target\" Enter");
  EXPECT_EQ(highlight, tokenNumberOf(*open.book, "target", 0));
  EXPECT_FALSE(open.session->reader().commands.find.endReached);
}

TEST(FindAgain, AfterAFindThatMatchedNoWordSaysNoFurtherOccurrencesAtOnce) {
  OpenBook open = openBook(threeTargets());
  open.session->run("F \"nowhere\" Enter Esc A");
  EXPECT_TRUE(showsText(*open.session, "No further occurrences."));
  EXPECT_EQ(open.session->beeps(), 1U) << "only Not Found! beeps";
}

TEST(FindAgain, TabReturnsToWhereTheSearchBegan) {
  OpenBook open = openBook(threeTargets());
  open.session->run("PgDn PgDn");
  const ScreenSnapshot before = open.session->snapshot();
  open.session->run("F \"target\" Enter");
  const ScreenSnapshot first = open.session->snapshot();
  ASSERT_NE(first, before);
  open.session->run("Tab");
  EXPECT_EQ(open.session->snapshot(), before);
  // Tab swaps the current place with the remembered one. The first Tab goes forward again to the
  // first hit, A jumps from there to the second, and the last Tab returns to the first.
  open.session->run("Tab A Tab");
  EXPECT_EQ(open.session->text(), first.text) << "back to the first occurrence, no longer highlighted";
}

TEST(NotFound, ClosingWithPgDnReturnsToTheScreenBeforeAndPagesForward) {
  OpenBook open = openBook(threeTargets());
  open.session->run("PgDn");
  const ScreenSnapshot before = open.session->snapshot();
  // Records what PgDn shows from this screen, then pages back and confirms that the starting
  // screen is the same. Only then can the last check tell that PgDn ran from the screen before the
  // search.
  open.session->run("PgDn");
  const ScreenSnapshot paged = open.session->snapshot();
  open.session->run("PgUp");
  ASSERT_EQ(open.session->snapshot(), before);
  open.session->run("F \"missing\" Enter");
  EXPECT_TRUE(showsText(*open.session, "Not Found!"));
  EXPECT_EQ(open.session->beeps(), 1U);
  open.session->run("PgDn");
  EXPECT_EQ(open.session->snapshot(), paged);
}

TEST(NotFound, EscapeAndARightClickCloseTheMessageAndRunNothing) {
  for (const char* closing : {"Esc", "RightClick"}) {
    OpenBook open = openBook(threeTargets());
    open.session->run("PgDn");
    const ScreenSnapshot before = open.session->snapshot();
    open.session->run(std::string("F \"missing\" Enter ") + closing);
    EXPECT_EQ(open.session->snapshot(), before) << closing;
    // The one beep belongs to the message. A right click on the reading screen beeps by itself, so
    // a second beep would show that the closing input had also been run as a command.
    EXPECT_EQ(open.session->beeps(), 1U) << closing;
  }
}

TEST(NotFound, F1ClosesTheMessageAndShowsTheHelpPageOverTheScreenBefore) {
  OpenBook open = openBook(threeTargets());
  const ScreenSnapshot before = open.session->snapshot();
  // F1 does two things here: it closes the message, then runs as the help command and shows page
  // 7. Esc must afterwards uncover the reading screen and not the message.
  open.session->run("F \"missing\" Enter F1");
  EXPECT_EQ(open.session->machine().video().displayedPage, 7);
  open.session->run("Esc");
  EXPECT_EQ(open.session->snapshot(), before);
}

TEST(FindWord, AHitInsideAHiddenNoteShowsTheNoteInFullWithTheHitHighlighted) {
  // Starts from both of the settings in which the note is not shown in full; the search has to
  // raise either of them to 2.
  for (const std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{1}}) {
    const TokenList chapter = repeated("word", 300) + TokenList{" \xCC", "quiet", "secret", "\xCC "} +
                              repeated("word", 300) + TokenList{".|"};
    OpenBook open = openChapter(chapter, TestSettings{12, 12, 4, mode});
    open.session->run("F \"secret\" Enter");
    // The setting itself changes, not just this one screen, so the notes that follow are shown in
    // full as well.
    EXPECT_EQ(open.session->reader().settings.notesMode, 2U) << "mode " << int{mode};
    EXPECT_TRUE(showsText(*open.session, "<Note: quiet secret>")) << "mode " << int{mode};
    ASSERT_TRUE(highlightOf(*open.session)) << "mode " << int{mode};
    EXPECT_EQ(highlightOf(*open.session)->text, "secret") << "mode " << int{mode};
  }
}

// The search aims at a token inside a wrapped verse line, in the open or in a hidden note:
// the rows it shows hang four cells in, as reading forward shows them.
TEST(FindWord, AScreenThatBeginsInsideAWrappedVerseLineKeepsItsHangingIndent) {
  const TokenList plain = TokenList{"\xCA"} + repeated("verse", 150) + TokenList{"target"} + repeated("verse", 30);
  // Here a hidden note of 60 words stands between the start of the verse and the target, so the
  // step back from the hit has to cross text that takes up no room on the screen.
  const TokenList noted = TokenList{"\xCA"} + repeated("verse", 30) + TokenList{" \xCC"} + repeated("noted", 60) +
                          TokenList{"\xCC "} + repeated("verse", 20) + TokenList{"target"} + repeated("verse", 30);
  for (const TokenList& verse : {plain, noted}) {
    OpenBook open = openChapter(verse + TokenList{"|\xCA", "after", ".|"}, TestSettings{12, 12, 4, 1});
    open.session->run("F \"target\" Enter");
    ASSERT_TRUE(highlightOf(*open.session));
    const ScreenLines shown = open.session->text();
    // All three rows continue the wrapped line, row 0 included, so the indent must be known even
    // though the start of the verse is off the screen. A blank row would fail as well, since the
    // search for a character then finds none.
    for (unsigned row = 0; row < 3; ++row) {
      EXPECT_EQ(rowText(shown, row).find_first_not_of(' '), 4U) << "row " << row << ": " << rowText(shown, row);
    }
  }
}

TEST(FindWord, AWordOnlyOnTheHelpPageIsNotFoundItsLastWordIncluded) {
  // The help page ends in a word: chapter 1 opens with a line break of its own.
  TokenList help{"helpful"};
  // 24 line ends follow "helpful", so "finale" stands on the 25th row, with nothing after it
  // before the chapter begins.
  for (int row = 1; row < 25; ++row) help = help + TokenList{"row", ".|"};
  help = help + TokenList{"finale"};
  const TokenList chapter = TokenList{"|"} + repeated("word", 300) + TokenList{".|"};
  // The first and the last word of the page check both ends of the range that the search must
  // leave out.
  for (const char* word : {"helpful", "finale"}) {
    OpenBook open = openBook(TestBookSpec{help, {{"One", chapter}}, false});
    const ScreenSnapshot reading = open.session->snapshot();
    open.session->run(std::string("F \"") + word + "\" Enter");
    EXPECT_TRUE(showsText(*open.session, "Not Found!")) << word;
    open.session->run("Esc");
    EXPECT_EQ(open.session->snapshot(), reading) << word;
  }
}

TEST(FindWord, AHitOnTheFirstLineOfTheBookIsShownOnTheTopRow) {
  const TokenList chapter = TokenList{"opening", "words"} + repeated("word", 400) + TokenList{".|"};
  OpenBook open = openChapter(chapter);
  open.session->run("PgDn PgDn F \"opening\" Enter");
  ASSERT_TRUE(highlightOf(*open.session));
  // There are no lines above the first one to show as context, so the hit sits on row 0 instead of
  // a few rows down.
  EXPECT_EQ(highlightOf(*open.session)->row, 0U);
  EXPECT_EQ(highlightOf(*open.session)->text, "Opening");
}

TEST(FindWord, CheckpointsCloserThanTheBackOffStartTheScreenAtACheckpoint) {
  // Short paragraphs, each at a checkpoint of its own.
  TokenList chapter;
  for (int paragraph = 0; paragraph < 20; ++paragraph) {
    // Each paragraph opens with its own checkpoint, and only number 12, counted from 0, holds the
    // word.
    chapter = chapter + TokenList{checkpointMarker, paragraph == 12 ? "needle" : "hay", "and", "more", "hay", ".|"};
  }
  OpenBook open = openChapter(chapter);
  open.session->run("F \"needle\" Enter");
  const std::optional<HighlightRun> hit = highlightOf(*open.session);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->text, "Needle");
  const std::vector<std::uint32_t>& checkpoints = open.book->checkpointTokens();
  // Paragraph 11 comes just before the hit's and has index 13, because two entries precede the
  // checkpoints of the paragraphs. The screen therefore starts one short paragraph above the hit.
  EXPECT_EQ(top(*open.session).tokenNumber, checkpoints[13]) << "the paragraph before the hit's";
  EXPECT_EQ(top(*open.session).charsRemaining, 1U);
}

// Words that the word list holds and the text never reaches: the stream has them after its
// end code only.
struct GhostCase {
  const char* name;
  TokenList afterEndCode;
  // How many word-list entries should match "ghost"; spellings that differ in case are separate
  // entries.
  unsigned entries;
  bool ofSkippedClass;  // the one entry is of a class the scan passes over without decoding
};

class FindGhost : public ::testing::TestWithParam<GhostCase> {};

TEST_P(FindGhost, IsNotFoundAndTheReaderGoesOn) {
  // Fifteen words more frequent than any ghost, so a twice-used ghost is not of class 0.
  TokenList chapter;
  // Sixteen words of 20 uses each outrank a ghost, which is used twice at most.
  for (int word = 0; word < 16; ++word) chapter = chapter + repeated("filler" + std::to_string(word), 20);
  TestBookSpec spec{{}, {{"One", chapter + TokenList{".|"}}}, false};
  // The tokens still count towards the word list, so the search finds matching entries and must
  // then reach the end of the text without a hit.
  spec.afterEndCode = GetParam().afterEndCode;
  OpenBook open = openBook(spec);
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("F \"ghost\" Enter");
  const FindMatches& matches = open.session->reader().commands.find.matches;
  ASSERT_EQ(matches.count, GetParam().entries);
  if (GetParam().ofSkippedClass) {
    // Confirms that the case takes the path it is named for: a class from 1 to 5, neither class 0
    // nor one from 6 up.
    EXPECT_GT(matches.entries[0].wordClass, 0U);
    EXPECT_LT(matches.entries[0].wordClass, 6U);
  }
  EXPECT_TRUE(showsText(*open.session, "Not Found!"));
  // Esc closes the first message, then A reports the end, because the failed search leaves nothing
  // further to look for.
  open.session->run("Esc A");
  EXPECT_TRUE(showsText(*open.session, "No further occurrences."));
  // Paging forward and back must give the first screen again, which shows that a scan up to the
  // end of the text has not disturbed the reading position.
  open.session->run("Esc PgDn PgUp");
  EXPECT_EQ(open.session->snapshot(), reading);
}

// "ghost" twice makes one entry with two uses, "ghost" once makes one entry with a single use, and
// "ghost" with "Ghost" makes two entries. Each combination sends the search down a different path.
INSTANTIATE_TEST_SUITE_P(
    Paths, FindGhost,
    ::testing::Values(GhostCase{"one_entry_of_a_skipped_class", {"ghost", "ghost"}, 1, true},
                      GhostCase{"one_entry_used_once", {"ghost"}, 1, false},
                      GhostCase{"two_entries_decoded", {"ghost", "Ghost"}, 2, false}),
    [](const ::testing::TestParamInfo<GhostCase>& ghost) { return std::string(ghost.param.name); });

}  // namespace
}  // namespace txr::testing
