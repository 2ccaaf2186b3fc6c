// Token lists written out word by word, so each book puts its words exactly where the
// widths make the layout decide.
#include "support/note_books.h"

#include "support/screens.h"

namespace txr::testing {
namespace {

// Both verse lists go between the \xCA marks. verseWithNote must open its note and leave it open,
// because the closing \xCC is added here, right after its last word.
TokenList poemWithANote(const TokenList& verseBefore, const TokenList& verseWithNote) {
  return withFiller(TokenList{"\xCA"} + verseBefore + verseWithNote + TokenList{"\xCC ", "end", ".|\xCA", "plain"});
}

}  // namespace

// Ends the given tokens with ".~", so callers leave their last paragraph unfinished. An empty list
// still yields that one token before the filler.
TokenList withFiller(TokenList first) {
  first.push_back(".~");
  for (int n = 0; n < 40; ++n) first = first + TokenList{"filler", "words", "go", "on", "here", ".~"};
  return first;
}

// Counted with single spaces, the last line is 42 characters up to "unforgettably", 55 with it and
// 56 with the full stop, so changing any word's length can move the break.
TokenList bookEndingInACarriedWord() {
  TokenList tokens;
  for (int n = 1; n <= 49; ++n) tokens = tokens + TokenList{"paragraph", "number", std::to_string(n), "here", ".~"};
  return tokens + TokenList{"and", "so", "the", "story", "ends", "here", "here", "here", "here", "unforgettably", "."};
}

// 24 + 1 + 24 letters and space take 49 of the 56 cells; the label has to fill the rest.
TokenList noteAfterAFullRow() {
  return withFiller({"aaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbb", "\xCC", "inside", "the", "note", "is", "here",
                     "\xCC ", "after", "words", "follow"});
}

// 22 + 1 + 15 + 1 + 18 comes to 57, one more than the 56 cells of a row.
TokenList noteAfterAnOverrunningWord() {
  return withFiller({"aaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbb", "\xCC", "inside", "the", "note",
                     "is", "here", "and", "it", "goes", "on", "for", "a", "long", "while", "so", "that", "it", "takes",
                     "more", "than", "one", "line", "of", "the", "screen", "\xCC ", "after", "words", "follow"});
}

// 15 + 1 + 15 + 1 + 17 is again 49, the same start for the label as in noteAfterAFullRow, but in
// verse.
TokenList noteAfterAFullVerseRow() {
  return poemWithANote({}, {"aaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbb", "\xCC", "inside", "the", "note"});
}

// The ",|" ends the quoted line, so the line with the note starts on a row of its own.
TokenList noteAfterAQuotedVerse() {
  return poemWithANote({"\xA9", "quoted", "verse", "line", "that", "runs", "on", "and", "on", "past", "the", "end", "of",
                        "its", "row", ",|"},
                       {"then", "another", " \xCC", "with", "a", "note", "that", "runs", "on", "and", "on", "past", "the",
                        "end", "of", "its", "row", "as", "well"});
}

// The hyphen is a token by itself, which lets a row end between it and "onwardly".
TokenList noteWithAHyphenAtARowEnd() {
  return poemWithANote({}, {"then", "another", " \xCC", "with", "a", "note", "that", "runs", "on", "and", "-", "onwardly",
                            "past", "the", "end", "of", "its", "row"});
}

// "unforgettably" has to stay last: poemWithANote closes the note directly after it.
TokenList noteClosingPastItsRowInAVerse() {
  return poemWithANote({}, {"then", "another", " \xCC", "with", "a", "note", "that", "runs", "on", "and", "on", "past",
                            "the", "end", "of", "its", "row", "and", "on", "past", "the", "end", "of", "the", "next", "one",
                            "too", "and", "then", "some", "more", "words", "go", "on", "here", "yes", "unforgettably"});
}

// 20 + 1 + 20 + 1 + 14 fills 56 cells before the note opens. This list closes its own note, so it
// goes straight to withFiller.
TokenList rightAlignedLineWithANote() {
  return withFiller({"\xC9", "aaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbb", "\xCC", "with", "a", "note",
                     "that", "runs", "on", "and", "on", "past", "the", "end", "of", "its", "row", "and", "on", "\xCC", ".|",
                     "after"});
}

}  // namespace txr::testing
