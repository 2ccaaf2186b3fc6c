// The reader's ways through the text, as properties over generated books at every margin
// setting and notes mode: page forward and back, line forward and back, chapter start and
// end, and the end of the book.
#include <gtest/gtest.h>

#include <tuple>

#include "layout/chapter_index.h"
#include "support/generated_book.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

constexpr std::array<TestSettings, 3> marginSettings{TestSettings{0, 0, 4, 1}, TestSettings{12, 12, 4, 1},
                                                     TestSettings{19, 19, 4, 1}};

using NavigationCase = std::tuple<unsigned, unsigned, std::uint8_t>;  // seed, margins, notes mode

class Navigation : public ::testing::TestWithParam<NavigationCase> {
 protected:
  void SetUp() override {
    const auto [seed, margins, notesMode] = GetParam();
    settings_ = marginSettings[margins];
    settings_.notesMode = notesMode;
    TestBookSpec spec = generatedBook({seed, 3, 16});
    spec.withPicture = true;
    open_ = openBook(spec, settings_);
    // The picture is shown once after the title screen; a key returns to reading.
    session().run("Enter");
  }

  ReaderSession& session() { return *open_.session; }
  const LayoutState& layout() { return session().reader().layout; }
  bool atEnd() { return layout().positioning.endOfBook; }

  TestSettings settings_;
  OpenBook open_;
};

TEST_P(Navigation, PageDownThenPageUpShowsTheScreenBefore) {
  const ScreenSnapshot first = session().snapshot();
  session().run("PgUp");
  EXPECT_EQ(session().snapshot(), first) << "PgUp on the book's first screen";
  EXPECT_EQ(session().beeps(), 0U);
  for (int screen = 0; screen < 60 && !atEnd(); ++screen) {
    const ScreenSnapshot before = session().snapshot();
    session().run("PgDn");
    const ScreenSnapshot after = session().snapshot();
    session().run("PgUp");
    ASSERT_EQ(session().snapshot(), before) << "screen " << screen;
    session().run("PgDn");
    ASSERT_EQ(session().snapshot(), after) << "screen " << screen + 1;
  }
  EXPECT_TRUE(atEnd());
  EXPECT_EQ(session().beeps(), 0U);
}

TEST_P(Navigation, UpMovesTheScreenByOneLineAndDownUndoesIt) {
  session().run("Up");
  EXPECT_EQ(session().beeps(), 0U);
  for (int step = 0; step < 12 && !atEnd(); ++step) {
    session().run("PgDn Down Down");
    if (atEnd()) break;
    const ScreenSnapshot before = session().snapshot();
    session().run("Up");
    const ScreenSnapshot up = session().snapshot();
    for (unsigned row = 1; row < 25; ++row) {
      ASSERT_EQ(up.text[row], before.text[row - 1]) << "step " << step << ", row " << row;
      ASSERT_EQ(up.attributes[row], before.attributes[row - 1]) << "step " << step << ", row " << row;
    }
    session().run("Down");
    ASSERT_EQ(session().snapshot(), before) << "Up then Down, step " << step;
    session().run("Down Up");
    ASSERT_EQ(session().snapshot(), before) << "Down then Up, step " << step;
  }
}

TEST_P(Navigation, HomeAndEndReachTheChapterBoundaries) {
  const Reader& reader = session().reader();
  const CheckpointTable& checkpoints = reader.book.checkpoints;
  for (unsigned chapter = 1; chapter <= reader.edition.chapterCount; ++chapter) {
    const LineStart start{checkpoints.tokens[reader.edition.boundaries[chapter - 1]], 1, seekFormatState};
    // Move down into the chapter, past its first line.
    for (int line = 0; line < 400 && layout().screen.lineStarts[0].tokenNumber <= start.tokenNumber; ++line) {
      session().run("Down");
    }
    ASSERT_EQ(chapterAt(reader, layout().screen.lineStarts[0]), chapter);
    session().run("Home");
    EXPECT_EQ(layout().screen.lineStarts[0], start) << "chapter " << chapter;
    const ScreenSnapshot home = session().snapshot();
    session().run("Home");
    EXPECT_EQ(session().snapshot(), home) << "Home again, chapter " << chapter;
    session().run("Down End");
    if (chapter < reader.edition.chapterCount) {
      const unsigned next = reader.edition.boundaries[chapter];
      EXPECT_EQ(layout().screen.lineStarts[screenRows], (LineStart{checkpoints.tokens[next], 1, seekFormatState}))
          << "End of chapter " << chapter;
    } else {
      EXPECT_TRUE(atEnd()) << "End of the last chapter";
    }
  }
}

TEST_P(Navigation, AtTheEndOfTheBookOnlyBackwardMovesWork) {
  for (int screen = 0; screen < 80 && !atEnd(); ++screen) session().run("PgDn");
  ASSERT_TRUE(atEnd());
  const ScreenSnapshot end = session().snapshot();
  session().run("PgDn Down End");
  EXPECT_EQ(session().snapshot(), end);
  EXPECT_EQ(session().beeps(), 0U);
  session().run("PgUp");
  EXPECT_NE(session().snapshot(), end);
  session().run("PgDn");
  EXPECT_EQ(session().snapshot(), end);
}

TEST_P(Navigation, RedisplayingTheTopLeavesTheScreenAsItWas) {
  for (int step = 0; step < 14 && !atEnd(); ++step) {
    const ScreenSnapshot before = session().snapshot();
    session().run("P Enter");
    ASSERT_EQ(session().snapshot(), before) << "after the picture, step " << step;
    session().run("M Enter");
    ASSERT_EQ(session().snapshot(), before) << "after the margins dialog, step " << step;
    session().run(step % 2 == 0 ? "PgDn" : "Down Down Down");
  }
}

// The first run of letters in a row.
std::string firstWord(const std::string& row) {
  const std::size_t start = row.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  if (start == std::string::npos) return {};
  const std::size_t end = row.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", start);
  return row.substr(start, end - start);
}

TEST_P(Navigation, AMarginsChangeKeepsTheTopWordInTheTopRow) {
  const char* changes[] = {"M Right Right Enter", "M Down Left Enter", "M Home Down End Enter", "M Left Left Left Enter"};
  for (int step = 0; step < 12 && !atEnd(); ++step) {
    const std::string word = firstWord(session().text()[0]);
    session().run(changes[step % 4]);
    if (!word.empty()) {
      ASSERT_NE(session().text()[0].find(word), std::string::npos) << "step " << step << ": \"" << word << "\"";
    }
    session().run("PgDn Down");
  }
}

INSTANTIATE_TEST_SUITE_P(GeneratedBooks, Navigation,
                         ::testing::Combine(::testing::Range(1U, 9U), ::testing::Values(0U, 1U, 2U),
                                            ::testing::Values(std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2})));

// With notes shown, a notes- and poetry-heavy book puts tops inside notes, on continued verse
// lines and on the rows of notes inside verse lines.
class NotesHeavyBook : public ::testing::TestWithParam<unsigned> {};

TEST_P(NotesHeavyBook, TheMarginsDialogClosedWithEnterLeavesEveryScreenAsItWas) {
  TestSettings settings = marginSettings[GetParam()];
  settings.notesMode = 2;
  OpenBook open = openBook(generatedBook({5, 3, 24, true}), settings);
  ReaderSession& session = *open.session;
  const LayoutState& layout = session.reader().layout;
  unsigned topsInNotes = 0;
  for (unsigned line = 0; line < 3000 && !layout.positioning.endOfBook; ++line) {
    if (layout.screen.lineStarts[0].formatState & style_bits::NoteStyle) ++topsInNotes;
    const ScreenSnapshot before = session.snapshot();
    session.run("M Enter");
    ASSERT_EQ(session.snapshot(), before) << "top at line " << line;
    session.run("Down");
  }
  EXPECT_TRUE(layout.positioning.endOfBook);
  EXPECT_GT(topsInNotes, 100U) << "the book puts few tops inside notes";
}

INSTANTIATE_TEST_SUITE_P(Margins, NotesHeavyBook, ::testing::Values(0U, 1U, 2U));

}  // namespace
}  // namespace txr::testing
