// Bookmarks from the user's side: the menu, adding one on a chosen word with its label, the
// picker's list as it scrolls, deleting and editing, going to a bookmark with its own
// margins and notes mode, and the store's limit.
#include "commands/bookmark_menu.h"

#include <gtest/gtest.h>

#include "commands/bookmark_list.h"
#include "settings/config_fixtures.h"

namespace txr::testing {
namespace {

// Equal four-letter words make positions easy to work out: with a left margin of 12 they start at
// columns 12, 17, 22 and so on.
TestBookSpec pages() { return TestBookSpec{{}, {{"One", repeated("abcd", 900) + TokenList{".|"}}}, false}; }

// The index must be below the bookmark count. The label is a view of the reader's store, so it is
// copied out before later keys can change the store.
std::string label(const Reader& reader, unsigned index) {
  const std::span<const std::uint8_t> text = bookmarkAt(reader.config.bookmarks, index).label;
  return std::string(text.begin(), text.end());
}

// A list row's label cells, columns 1 to 78, without trailing blanks.
std::string listRow(const ReaderSession& session, unsigned screenRow) {
  const std::vector<std::uint8_t> codes = rowCodes(session, screenRow);
  std::string text(codes.begin() + 1, codes.begin() + 79);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Both ends of the label cells are checked, so a highlight that covers only part of the row does
// not pass.
bool highlighted(const ReaderSession& session, unsigned screenRow) {
  return cellAttribute(session.snapshot(), screenRow, 1) == 0x53 && cellAttribute(session.snapshot(), screenRow, 78) == 0x53;
}

// A book whose configuration holds bookmarks with labels of 1 to `count` letters.
OpenBook withBookmarks(unsigned count, std::uint8_t labelLength = 0) {
  // The book comes first because the records below need its checkpoint tokens.
  auto book = std::make_unique<TestBook>(pages());
  Bytes file = settingsRecord({});
  for (unsigned i = 0; i < count; ++i) {
    // Bookmarks stand five tokens apart from checkpoint 1 on, so no two share a place. With
    // labelLength 0 the label's length tells which bookmark a row shows.
    file = file + bookmarkRecord(book->checkpointTokens()[1] + 5 * i,
                                 static_cast<std::uint8_t>(labelLength != 0 ? labelLength : i + 1));
  }
  // The file has to be in place before the session is built, which reads it as it starts.
  writeConfigFile(book->files().file("TXR314.CNF"), file);
  OpenBook open;
  open.session = std::make_unique<ReaderSession>(book->folder(), book->edition());
  // Moving the pointer leaves the TestBook where it is, and OpenBook then keeps the book's folder
  // alive for as long as the session.
  open.book = std::move(book);
  open.session->run("Enter");
  return open;
}

// Gives the letters the fixture's labels hold, starting again at a after z, so letters(n) is the
// label of bookmark n counted from 1.
std::string letters(unsigned count) {
  std::string text;
  for (unsigned i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST(Bookmarks, AddedOnAWordTheyGoBackToItWithTheirMarginsAndNotesModeAndTabReturns) {
  OpenBook open = openBook(pages());
  Reader& reader = open.session->reader();
  open.session->run("PgDn");
  const ScreenSnapshot second = open.session->snapshot();
  // The place is noted before the bookmark is made, to compare with the stored one and with the
  // place reached later.
  const LineStart top = reader.layout.screen.lineStarts[0];
  // Right moves the choice from the first word, at column 12, to the second, at column 17.
  open.session->run("B A Right");
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 0, 17), 0x53U) << "the word chosen";
  open.session->run("Enter \"kept here\" Enter");
  EXPECT_EQ(open.session->snapshot(), second);
  ASSERT_EQ(reader.config.bookmarks.count, 1U);
  const BookmarkRecord bookmark = bookmarkAt(reader.config.bookmarks, 0);
  EXPECT_EQ(bookmark.lineStart, top);
  // The column is kept relative to the left margin: 17 - 12 = 5.
  EXPECT_EQ(bookmark.column, 5);
  EXPECT_EQ(label(reader, 0), "kept here");
  EXPECT_EQ(open.session->beeps(), 0U);

  // Moves away and changes both the margin and the notes mode, so that going to the bookmark has
  // something to restore.
  open.session->run("Home M Right Enter N");
  const ScreenSnapshot elsewhere = open.session->snapshot();
  const std::uint8_t otherNotesMode = reader.settings.notesMode;
  // If N had left the mode at 1, the check of the restored mode below would prove nothing.
  ASSERT_NE(otherNotesMode, 1);
  open.session->run("\\ Enter");
  EXPECT_EQ(reader.layout.screen.lineStarts[0], top);
  EXPECT_EQ(reader.settings.leftMargin, 12);
  EXPECT_EQ(reader.settings.notesMode, 1);
  const ScreenSnapshot there = open.session->snapshot();
  // Only the text is compared with the earlier screen, because the bookmarked word now has its own
  // attribute.
  EXPECT_EQ(there.text, second.text);
  for (unsigned column = 12; column < 68; ++column) {
    // The word is found again from the stored column: 12 + 5 = 17, four letters long.
    const bool word = column >= 17 && column < 21;
    EXPECT_EQ(cellAttribute(there, 0, column), word ? 0x60U : 0x79U) << column;
    EXPECT_EQ(cellAttribute(there, 1, column), 0x79U) << "only the top row is marked";
  }
  // Tab undoes the whole jump: the place, the margin of 13 and the other notes mode.
  open.session->run("Tab");
  EXPECT_EQ(open.session->snapshot(), elsewhere);
  EXPECT_EQ(reader.settings.leftMargin, 13);
  EXPECT_EQ(reader.settings.notesMode, otherNotesMode);
}

TEST(Bookmarks, OneInsideAShownNoteComesBackInTheStylesTheNoteOpenedIn) {
  // The note opens in italics; a second note, later, opens in plain text.
  const TokenList tokens = TokenList{"\xC0"} + repeated("lead", 30) + TokenList{" \xCC"} + repeated("noted", 60) +
                           TokenList{"\xCC "} + repeated("after", 40) + TokenList{"\xC0|"} + repeated("plain", 200) +
                           TokenList{" \xCC", "late", "\xCC "} + repeated("tail", 40) + TokenList{".|"};
  OpenBook open = openChapter(tokens, TestSettings{12, 12, 4, 2});
  open.session->run("Down Down Down");
  // The bookmark must be made while the top line lies inside the note, or the styles to restore
  // would not be at stake.
  ASSERT_TRUE(open.session->reader().layout.screen.lineStarts[0].formatState & style_bits::NoteStyle);
  const ScreenSnapshot made = open.session->snapshot();
  open.session->run("B A Enter Enter");
  // The chapter's end is laid out through the plain note, which the reader saves its state for.
  open.session->run("End \\ Enter");
  const ScreenSnapshot there = open.session->snapshot();
  // Row 0 is left out, since the bookmarked word is marked there and its attributes differ from
  // the first visit.
  for (unsigned row = 1; row < screenRows; ++row) {
    EXPECT_EQ(there.text[row], made.text[row]) << "row " << row;
    EXPECT_EQ(there.attributes[row], made.attributes[row]) << "row " << row;
  }
}

TEST(Bookmarks, WithOneBookmarkThePickerSaysSoAndItsArrowsBeep) {
  OpenBook open = withBookmarks(1);
  open.session->run("\\");
  // The text is compared from the second label cell on, here and in the other title checks.
  EXPECT_EQ(listRow(*open.session, 2).substr(1), "Press ENTER to go to this bookmark:");
  EXPECT_EQ(listRow(*open.session, 3), "a");
  EXPECT_TRUE(highlighted(*open.session, 3));
  // With a single row none of these keys has anywhere to go, so each of the four beeps.
  open.session->run("Up Down Home End");
  EXPECT_EQ(open.session->beeps(), 4U);
  open.session->run("Enter");
  // The fixture's first bookmark has i = 0 and so sits exactly on checkpoint 1.
  EXPECT_EQ(open.session->reader().layout.screen.lineStarts[0].tokenNumber, open.book->checkpointTokens()[1]);
}

TEST(Bookmarks, TwentyFiveBookmarksScrollAndEndAndHomeShowEachEnd) {
  OpenBook open = withBookmarks(25);
  open.session->run("\\");
  EXPECT_EQ(listRow(*open.session, 2).substr(1), "Use arrow keys to select a bookmark; then press ENTER to go to it:");
  // The box shows 20 bookmarks at most: 20 rows, the title row and two borders make 23.
  EXPECT_EQ(open.session->reader().dialogs.savedHeight, 23U);
  // Nineteen steps take the highlight from row 3 to row 22, the last list row, before anything
  // scrolls.
  open.session->run("Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down");
  EXPECT_EQ(listRow(*open.session, 3), letters(1));
  EXPECT_TRUE(highlighted(*open.session, 22));
  open.session->run("Down");
  EXPECT_EQ(listRow(*open.session, 3), letters(2)) << "scrolled by one";
  EXPECT_EQ(listRow(*open.session, 22), letters(21));
  EXPECT_TRUE(highlighted(*open.session, 22));
  EXPECT_FALSE(highlighted(*open.session, 21));
  // With 25 bookmarks and 20 rows, the last page starts at 25 - 20 + 1 = 6.
  open.session->run("End");
  EXPECT_EQ(listRow(*open.session, 3), letters(6));
  EXPECT_EQ(listRow(*open.session, 22), letters(25));
  EXPECT_TRUE(highlighted(*open.session, 22));
  // The highlight moves inside the page first; the list scrolls only when it would leave the rows
  // shown.
  open.session->run("Up");
  EXPECT_TRUE(highlighted(*open.session, 21));
  open.session->run("Home");
  EXPECT_EQ(listRow(*open.session, 3), letters(1));
  EXPECT_EQ(listRow(*open.session, 22), letters(20));
  EXPECT_TRUE(highlighted(*open.session, 3));
  EXPECT_EQ(open.session->beeps(), 0U);
  open.session->run("Up");
  EXPECT_EQ(listRow(*open.session, 3), letters(1)) << "nothing before the first";
}

TEST(Bookmarks, DeletingTheLastOfThreeBlanksItsRowInAnUnchangedBox) {
  OpenBook open = withBookmarks(3);
  open.session->run("B M");
  EXPECT_EQ(listRow(*open.session, 2).substr(1),
            "Press D to DELETE the highlighted bookmark, E to EDIT it, or G to GO TO it:");
  // Deleting the last entry leaves no bookmark under the highlight, so it has to move up to the
  // new last one.
  open.session->run("End D");
  EXPECT_EQ(open.session->reader().config.bookmarks.count, 2U);
  EXPECT_EQ(listRow(*open.session, 3), "a");
  EXPECT_EQ(listRow(*open.session, 4), "ab");
  // The box is not drawn smaller: the third row goes blank between its borders, and the bottom
  // border stays on row 6.
  EXPECT_EQ(listRow(*open.session, 5), "");
  EXPECT_EQ(rowCodes(*open.session, 5).front(), 0xBA) << "the row keeps its frame";
  EXPECT_EQ(rowCodes(*open.session, 6).front(), 0xC8) << "the box's bottom stays";
  EXPECT_TRUE(highlighted(*open.session, 4));
  EXPECT_EQ(label(open.session->reader(), 1), "ab");
}

TEST(Bookmarks, DeletingTheOnlyBookmarkClosesThePicker) {
  OpenBook open = withBookmarks(1);
  // Taken before the menu opens, to show that closing the picker puts the whole reading screen
  // back.
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("B M Del");
  EXPECT_EQ(open.session->reader().config.bookmarks.count, 0U);
  EXPECT_EQ(open.session->snapshot(), reading);
  // With the store empty again there is nothing to list, so the key beeps and opens no picker.
  open.session->run("\\");
  EXPECT_EQ(open.session->beeps(), 1U) << "\\ without bookmarks";
}

TEST(Bookmarks, AnEmptyLabelIsAllowedAndShowsAsAnEmptyRow) {
  OpenBook open = openBook(pages());
  // The first Enter takes the word and the second ends the label with nothing typed; the backslash
  // then opens the picker.
  open.session->run("B A Enter Enter \\");
  ASSERT_EQ(open.session->reader().config.bookmarks.count, 1U);
  EXPECT_EQ(label(open.session->reader(), 0), "");
  EXPECT_EQ(listRow(*open.session, 3), "");
  // The row has no text to show, so the highlight is the only sign that an entry is there.
  EXPECT_TRUE(highlighted(*open.session, 3));
}

TEST(Bookmarks, ALabelIsEditedOnItsRowAndEscapeKeepsIt) {
  OpenBook open = withBookmarks(2);
  open.session->run("B M Down E");
  EXPECT_EQ(listRow(*open.session, 2).substr(1),
            "Edit the line; press ENTER when you are happy with it, or Escape to cancel.");
  // Editing starts at the end of the old label, so the typed letters follow ab.
  open.session->run("\"xyz\" Enter");
  EXPECT_EQ(label(open.session->reader(), 1), "abxyz");
  EXPECT_EQ(label(open.session->reader(), 0), "a");
  EXPECT_EQ(listRow(*open.session, 4), "abxyz");
  // The title goes back to the delete and edit prompt, so the picker is still open after the edit.
  EXPECT_EQ(listRow(*open.session, 2).substr(1, 8), "Press D ");
  // The q is typed into the editor's text only, and Escape leaves the stored label as it was.
  open.session->run("E Home \"q\" Esc");
  EXPECT_EQ(label(open.session->reader(), 1), "abxyz");
  EXPECT_TRUE(open.session->reader().commands.editor.labelUsed) << "the next find starts empty";
}

TEST(Bookmarks, SavedWithSTheyComeBackInOrderAfterARestart) {
  TestBook book(pages());
  std::vector<std::uint8_t> first;
  {
    // The inner block ends the first session before the second one starts, so the bookmarks can
    // reach it only through the saved file. The book outlives both, as its folder holds that file.
    ReaderSession session(book.folder(), book.edition());
    session.run("Enter B A Enter \"one\" Enter PgDn B A Down Right Enter \"two\" Enter S");
    ASSERT_EQ(session.reader().config.bookmarks.count, 2U);
    const BookmarkList& list = session.reader().config.bookmarks;
    // The bytes are copied because the list belongs to the session and goes away with it.
    first.assign(list.store.begin(), list.store.begin() + list.bytesInUse);
  }
  ReaderSession again(book.folder(), book.edition());
  const BookmarkList& list = again.reader().config.bookmarks;
  ASSERT_EQ(list.count, 2U);
  // Comparing the used bytes checks order, places and labels together. What lies past bytesInUse
  // is not part of the list.
  EXPECT_EQ(std::vector<std::uint8_t>(list.store.begin(), list.store.begin() + list.bytesInUse), first);
  EXPECT_EQ(label(again.reader(), 0), "one");
  EXPECT_EQ(label(again.reader(), 1), "two");
}

TEST(Bookmarks, AFullStoreRefusesWithABeepAndTheFileSavedAfterwardsLoads) {
  // 95 bookmarks of 89 bytes leave 57 of the store's 8,512: room for a label of 45.
  OpenBook open = withBookmarks(95, 77);
  Reader& reader = open.session->reader();
  // A record takes 12 bytes besides its label: 77 + 12 = 89, and 95 * 89 = 8,455.
  ASSERT_EQ(reader.config.bookmarks.bytesInUse, 8455U);
  // A label of 46 letters needs 58 bytes, one more than is free, and a refusal must leave both the
  // count and the bytes in use alone.
  open.session->run("B A Enter \"" + letters(46) + "\" Enter");
  EXPECT_EQ(open.session->beeps(), 1U);
  EXPECT_EQ(reader.config.bookmarks.count, 95U);
  EXPECT_EQ(reader.config.bookmarks.bytesInUse, 8455U);
  // A label of 45 letters needs 57 bytes and fills the store to its last byte, so a limit that is
  // off by one shows here.
  open.session->run("B A Enter \"" + letters(45) + "\" Enter");
  EXPECT_EQ(reader.config.bookmarks.count, 96U);
  EXPECT_EQ(reader.config.bookmarks.bytesInUse, 8512U);
  // The new bookmark is the last in the list, so End reaches it. One more letter would pass the
  // limit, and the old label has to survive the refused edit.
  open.session->run("B M End E \"x\" Enter");
  EXPECT_EQ(open.session->beeps(), 2U) << "a longer label does not fit either";
  EXPECT_EQ(label(reader, 95), letters(45));
  // Escape leaves the picker first, so that S reaches the reader as the save command.
  open.session->run("Esc S");
  ReaderSession again(open.book->folder(), open.book->edition());
  EXPECT_EQ(again.reader().config.bookmarks.count, 96U);
  EXPECT_EQ(label(again.reader(), 95), letters(45));
}

TEST(BookmarkMenu, WithoutBookmarksItOffersOnlyAdd) {
  OpenBook open = openBook(pages());
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("B");
  const std::vector<std::uint8_t> item = rowCodes(*open.session, 2);
  // The 22 cells are the item's 20 characters between the menu's two side borders.
  EXPECT_EQ(std::string(item.begin() + 1, item.begin() + 23), "\xBA Add a new Bookmark \xBA");
  EXPECT_EQ(rowCodes(*open.session, 3)[1], 0xC8) << "the bottom border follows";
  // Column 3 holds the hot letter A, which keeps a colour of its own on the highlighted item.
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 2, 3), 0x60U);
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 2, 4), 0x53U);
  // M and G choose items that are not offered now, the arrows have no second item to go to, and x
  // is no hot letter, which makes five beeps.
  open.session->run("M G Up Down x");
  EXPECT_EQ(open.session->beeps(), 5U);
  open.session->run("Esc");
  EXPECT_EQ(open.session->snapshot(), reading);
}

TEST(BookmarkMenu, WithBookmarksItsItemsAreChosenByArrowsOrHotLetters) {
  OpenBook open = withBookmarks(2);
  open.session->run("B");
  // Rows 2 to 4 hold the three items and the first is highlighted, so row 3 shows the plain
  // colours.
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 3, 3), 0x04U) << "an item's hot letter";
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 3, 4), 0x06U);
  open.session->run("Up");
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 4, 3), 0x60U) << "Up from the first goes to the last";
  EXPECT_EQ(cellAttribute(open.session->snapshot(), 2, 3), 0x04U);
  // The last item is the one for going to a bookmark, so the picker opens with that title.
  open.session->run("Enter");
  EXPECT_EQ(listRow(*open.session, 2).substr(1), "Use arrow keys to select a bookmark; then press ENTER to go to it:");
  // Escape closes the picker before B opens the menu again. M and G then choose at once, without
  // Enter.
  open.session->run("Esc B M");
  EXPECT_EQ(listRow(*open.session, 2).substr(1, 8), "Press D ");
  open.session->run("Esc B G");
  EXPECT_EQ(listRow(*open.session, 2).substr(1, 8), "Use arro");
  EXPECT_EQ(open.session->beeps(), 0U);
}

}  // namespace
}  // namespace txr::testing
