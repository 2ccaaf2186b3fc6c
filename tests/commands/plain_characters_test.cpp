// The apostrophe key: every shown row has the font's special glyphs as plain characters,
// cell for cell where the font's glyphs stood, and the key again gives the font's back.
#include "commands/plain_characters.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "copy/output_translation.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

// Prose with every special glyph, a dash, quotation marks, a centred line and a verse that
// wraps and begins with a glyph that is plain as a blank.
TestBookSpec specialCharacters() {
  TokenList tokens;
  // Thirty paragraphs give the paging scripts text to move through. The centred line comes after
  // paragraphs 0, 6, 12 and so on, the verse after 3, 9, 15 and so on, so both turn up at several
  // places in the chapter.
  for (int paragraph = 0; paragraph < 30; ++paragraph) {
    tokens = tokens + TokenList{"the", "\xDFlma", "saw", "f\x9Dte", "and", "\xDEtto", "\xC5", "then", " \xA9",
                                "\xE0mile", "\xAA. ", "words", "\xDD", "more", ".~"};
    if (paragraph % 6 == 0) tokens = tokens + TokenList{"\xC7", "centred", "\xA9", "line", "\xAA", ".|"};
    if (paragraph % 6 == 3) tokens = tokens + TokenList{"\xCA"} + repeated("\x9Dverse", 12) + TokenList{"|\xCA"};
  }
  return TestBookSpec{{}, {{"One", tokens + TokenList{"end", ".|"}}}, false};
}

TEST(PlainCharacters, EveryShownRowHasThePlainFormOfItsGlyphsInTheSameCells) {
  // Each script runs in two fresh sessions that differ only in the apostrophe typed first. The
  // empty script checks the redraw by the key itself, the others the rows that paging and line
  // steps bring in afterwards.
  for (const char* script : {"", "PgDn", "PgDn PgDn", "PgDn PgUp", "Down Down", "PgDn Up", "End"}) {
    OpenBook normal = openBook(specialCharacters());
    OpenBook plain = openBook(specialCharacters());
    normal.session->run(script);
    plain.session->run(std::string("' ") + script);
    const ScreenSnapshot normalScreen = normal.session->snapshot();
    const ScreenSnapshot plainScreen = plain.session->snapshot();
    // The change touches characters only, so every attribute must match.
    EXPECT_EQ(plainScreen.attributes, normalScreen.attributes) << script;
    bool special = false;
    for (unsigned row = 0; row < 25; ++row) {
      const std::vector<std::uint8_t> fontCodes = rowCodes(*normal.session, row);
      const std::vector<std::uint8_t> plainCodes = rowCodes(*plain.session, row);
      for (unsigned column = 0; column < 80; ++column) {
        const std::uint8_t expected = translateForOutput(fontCodes[column], OutputForm::Display);
        // Without this flag a screen that has no special glyph would pass even if the key did
        // nothing.
        special = special || expected != fontCodes[column];
        EXPECT_EQ(plainCodes[column], expected) << script << ": row " << row << ", column " << column;
      }
    }
    EXPECT_TRUE(special) << script << ": the screen shows no special glyph";
  }
}

TEST(PlainCharacters, TheKeyAgainGivesBackTheFontsGlyphs) {
  OpenBook open = openBook(specialCharacters());
  open.session->run("PgDn");
  const ScreenSnapshot normal = open.session->snapshot();
  open.session->run("'");
  EXPECT_NE(open.session->snapshot(), normal);
  EXPECT_TRUE(open.session->reader().commands.plainCharacters);
  open.session->run("'");
  EXPECT_EQ(open.session->snapshot(), normal);
  // Here the pages are turned while the plain form is on, so the rows that come back must still
  // lead to the font's glyphs.
  open.session->run("' PgDn PgUp '");
  EXPECT_EQ(open.session->snapshot(), normal);
}

TEST(PlainCharacters, TheHelpPageComposedAgainAfterThePictureKeepsTheFontsGlyphs) {
  TestBookSpec spec = specialCharacters();
  spec.helpPage = defaultHelpPage();
  // The word goes in as the second token, so that its glyph lands on the first row, where the
  // check below looks for it.
  spec.helpPage.insert(spec.helpPage.begin() + 1, "\xDFlma");
  spec.withPicture = true;
  OpenBook open = openBook(spec);
  open.session->run("x F1");
  const ScreenSnapshot helpPage = open.session->snapshot();
  const std::vector<std::uint8_t> firstRow = rowCodes(*open.session, 0);
  ASSERT_NE(std::find(firstRow.begin(), firstRow.end(), 0xDF), firstRow.end());
  // The plain form is on when F1 composes the page this time, yet the whole screen must equal the
  // one taken before the apostrophe was pressed.
  open.session->run("Esc ' P x F1");
  EXPECT_EQ(open.session->snapshot(), helpPage);
}

}  // namespace
}  // namespace txr::testing
