// Small books, each the least text that shows one way the layout can go wrong around notes
// or at the end of the book; the widths they rely on are those of margins 12/12 (56 cells).
#pragma once

#include "support/test_book.h"

namespace txr::testing {

// The first tokens as a paragraph, then forty paragraphs of filler, more than a screen.
TokenList withFiller(TokenList first);

// Forty-nine one-line paragraphs, then a last line whose final word does not fit: the line
// before the carried word is the 50th, row 24 of the second screen.
TokenList bookEndingInACarriedWord();

// Shown in full, the note's label exactly ends the first row; the note's first words begin
// the second.
TokenList noteAfterAFullRow();
// The word glued before the note runs past the first row in every notes mode, so the row
// holding the note begins with it.
TokenList noteAfterAnOverrunningWord();

// Verse lines with a note that wraps inside them, the note's rows continuing the verse line:
// the label ends the first row, so the note's first words begin a continuation row;
TokenList noteAfterAFullVerseRow();
// the verse line before starts with an opening quotation mark, so its rows hang one cell
// further in than those of the note's verse line;
TokenList noteAfterAQuotedVerse();
// a row of the note ends after a hyphen, so the next row begins with the hyphen's mark string;
TokenList noteWithAHyphenAtARowEnd();
// the note's last word runs past the row in which the note closes.
TokenList noteClosingPastItsRowInAVerse();

// The word glued before the note runs past the first row of a right-aligned line, so that
// row ends before the note opens.
TokenList rightAlignedLineWithANote();

}  // namespace txr::testing
