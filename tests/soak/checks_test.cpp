// The soak's checks fail where they should: a dialog, the help page or the picture left on
// the screen, a screen whose cells or line starts its top line does not give, a command that
// does not do what its kind promises, a configuration file that is neither old nor new.
#include "soak/checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "soak/recomposer.h"
#include "support/program_files.h"

namespace txr::soak {
namespace {

using ::testing::HasSubstr;

// A reader of the sample book on its first chapter.
struct Reading {
  Reading() : book(BookKind::Sample, 1), session(book.folder(), book.edition()) { session.run("Enter Enter"); }
  const Reader& reader() const { return session.reader(); }
  ScreenCells cells() const { return shownCells(session.machine().video()); }
  // The session is built from this book's folder and edition, and members are initialised in the
  // order they are declared, so the book has to stay above the session. Destruction runs the other
  // way, so the session goes before its book does.
  SoakBook book;
  ReaderSession session;
};

// The keys are played on a fresh Reading. The expected text is only a part of the message, and the
// test reads its first character to tell the two kinds of case apart, so it must be an empty
// string, not null, where nothing should be reported.
struct StateCase {
  const char* keys;
  const char* reported;  // empty: reading
};

class NotReading : public ::testing::TestWithParam<StateCase> {};

TEST_P(NotReading, NamesWhatStandsOnTheScreen) {
  Reading reading;
  reading.session.run(GetParam().keys);
  const std::optional<std::string> state = notReading(reading.reader());
  if (*GetParam().reported == '\0') {
    EXPECT_EQ(state, std::nullopt);
  } else {
    // Ends the test here when nothing was reported, since the next line reads the optional's
    // value.
    ASSERT_TRUE(state);
    EXPECT_THAT(*state, HasSubstr(GetParam().reported));
  }
}

// G and P appear twice: alone to show what is reported, then with a closing key to show that the
// report goes away with the dialog or the picture.
INSTANTIATE_TEST_SUITE_P(Soak, NotReading,
                         ::testing::Values(StateCase{"PgDn", ""}, StateCase{"G", "a dialog box stands on the screen"},
                                           StateCase{"G Esc", ""}, StateCase{"F1", "display page 7 is shown"},
                                           StateCase{"P", "graphics mode"}, StateCase{"P x", ""}));

// One Recomposer makes both comparisons, so what it found with the menu open must not carry over
// into the one made after Esc.
TEST(Recomposer, FindsTheDialogLeftOnTheScreenAndNothingOnceItHasGone) {
  Reading reading;
  Recomposer again(reading.book);
  reading.session.run("PgDn G");
  const std::optional<std::string> withMenu = again.differences(reading.reader(), reading.cells(), FoundWord::MayBePlain);
  ASSERT_TRUE(withMenu);
  EXPECT_THAT(*withMenu, HasSubstr("row 2, column 2: the screen shows"));
  reading.session.run("Esc");
  EXPECT_EQ(again.differences(reading.reader(), reading.cells(), FoundWord::MayBePlain), std::nullopt);
}

TEST(Recomposer, FindsALineStartThatTheRowsDoNotHave) {
  Reading reading;
  Recomposer again(reading.book);
  reading.session.run("PgDn Down");
  // Alters the reader's record behind its back. No key runs afterwards, so the screen is not
  // redrawn and the changed line start is what the comparison has to find.
  reading.session.reader().layout.screen.lineStarts[3].charsRemaining += 1;
  const std::optional<std::string> difference = again.differences(reading.reader(), reading.cells(), FoundWord::MustMatch);
  ASSERT_TRUE(difference);
  EXPECT_THAT(*difference, HasSubstr("line start 3 is"));
}

struct ExpectCase {
  const char* keys;  // from the second screen of the first chapter
  Expect expect;
  const char* reported;  // empty: met
};

class Expectations : public ::testing::TestWithParam<ExpectCase> {};

TEST_P(Expectations, HoldOnlyForWhatTheCommandPromises) {
  Reading reading;
  reading.session.run("PgDn");
  // Has to be taken before the case's keys run, because it records the reader as it stands at the
  // call.
  const ReaderView before = viewOf(reading.reader());
  reading.session.run(GetParam().keys);
  const LineStart bookStart{reading.reader().book.checkpoints.tokens[1], 1, seekFormatState};
  const std::optional<std::string> unmet =
      unmetExpectation(GetParam().expect, before, viewOf(reading.reader()), bookStart, FoundWord::MustMatch);
  if (*GetParam().reported == '\0') {
    EXPECT_EQ(unmet, std::nullopt);
  } else {
    ASSERT_TRUE(unmet);
    EXPECT_THAT(*unmet, HasSubstr(GetParam().reported));
  }
}

// The failing cases are near misses: Down where Up was due, two lines forward instead of one, a
// line back instead of a page. With 0 N the report is about the notes mode, which shows that
// Unchanged covers settings as well as cells.
INSTANTIATE_TEST_SUITE_P(
    Soak, Expectations,
    ::testing::Values(ExpectCase{"Up", Expect::LineBack, ""},
                      ExpectCase{"Down", Expect::LineBack, "does not hold the old top"},
                      ExpectCase{"Down", Expect::LineForward, ""},
                      ExpectCase{"Down Down", Expect::LineForward, "the top line start is"},
                      ExpectCase{"PgUp", Expect::PageBack, ""},
                      ExpectCase{"Up", Expect::PageBack, "the screen's last line"},
                      ExpectCase{"G Right Esc", Expect::Unchanged, ""},
                      ExpectCase{"Down", Expect::Unchanged, "row 1, column"},
                      ExpectCase{"M End Enter", Expect::Unchanged, "row 1, column"},
                      ExpectCase{"0 N", Expect::Unchanged, "the notes mode is 0"}));

// The configuration file of the default settings, as the file format gives it.
const Bytes defaultFile{0x02, 0x0C, 0x0C, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x30, 0x27, 0x1A, 0x24, 0x27, 0x18,
                        0x28, 0x28, 0x29, 0x2C, 0x2A, 0x14, 0x30, 0x32, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST(ConfigFile, IsWrittenOutFromTheSettingsAndEachBookmarkWithItsTag) {
  Reading reading;
  EXPECT_EQ(configFileOf(reading.reader()), defaultFile);
  // A reference into the session's own reader, so the bookmark is planted without the dialog. The
  // count and the bytes in use must be set to agree with the bytes copied into the store.
  BookmarkList& bookmarks = reading.session.reader().config.bookmarks;
  const Bytes body{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 'h', 'i'};
  std::copy(body.begin(), body.end(), bookmarks.store.begin());
  bookmarks.count = 1;
  bookmarks.bytesInUse = static_cast<std::uint16_t>(body.size());
  Bytes expected = defaultFile;
  // The tag stands before the body and is not kept in the store: 14 bytes are in use there, but
  // the file grows by 15, from 30 to 45.
  expected.push_back(1);
  expected.insert(expected.end(), body.begin(), body.end());
  EXPECT_EQ(configFileOf(reading.reader()), expected);
}

struct SaveCase {
  std::optional<Bytes> before;
  std::optional<Bytes> now;
  bool messageShown;
  const char* reported;  // empty: as it should be
};

class SaveOutcomes : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveOutcomes, AreTheOldFileOrTheNewAsTheMessageSays) {
  const Bytes expected{2, 1, 1};
  const std::optional<std::string> difference =
      configFileDifference(GetParam().before, GetParam().now, expected, GetParam().messageShown);
  if (*GetParam().reported == '\0') {
    EXPECT_EQ(difference, std::nullopt);
  } else {
    ASSERT_TRUE(difference);
    EXPECT_THAT(*difference, HasSubstr(GetParam().reported));
  }
}

// Bytes 2, 1 are the new file cut short, which must not pass for either version. When old and new
// are both 2, 1, 1, the outcome cannot be told from the bytes, so a message is accepted. No file
// before and none after counts as the old state kept.
INSTANTIATE_TEST_SUITE_P(
    Soak, SaveOutcomes,
    ::testing::Values(SaveCase{Bytes{2, 0}, Bytes{2, 1, 1}, false, ""},
                      SaveCase{Bytes{2, 0}, Bytes{2, 0}, true, ""},
                      SaveCase{std::nullopt, std::nullopt, true, ""},
                      SaveCase{Bytes{2, 1, 1}, Bytes{2, 1, 1}, true, ""},
                      SaveCase{Bytes{2, 0}, Bytes{2, 1}, true, "neither the old one nor the new one"},
                      SaveCase{Bytes{2, 0}, std::nullopt, true, "the configuration file is gone"},
                      SaveCase{Bytes{2, 0}, Bytes{2, 1, 1}, true, "the message shows"},
                      SaveCase{Bytes{2, 0}, Bytes{2, 0}, false, "shows no message"}));

}  // namespace
}  // namespace txr::soak
