// The reader's ways through the text, as properties over generated books at every margin
// setting and notes mode: page forward and back, line forward and back, chapter start and
// end, and the end of the book.
#include <gtest/gtest.h>

#include <cctype>
#include <string_view>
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

enum class LineKind { Left, Centred, RightAligned, StarLine };

// How the line that begins at `start` is set: by the codes between its start and its first
// word. The generated books put an alignment or star code first on its line; a break byte
// that a line start points at ended the line before.
LineKind lineKindAt(const std::vector<std::string>& streamTexts, const LineStart& start) {
  auto isWord = [](const std::string& text) { return std::islower(static_cast<unsigned char>(text[0])) != 0; };
  const std::string& token = streamTexts.at(start.tokenNumber - 1);
  std::string codes = token.substr(token.size() - start.charsRemaining);
  if (!codes.empty() && isWord(codes)) return LineKind::Left;
  if (!codes.empty() && std::string_view("|~\xC6\xC8").find(codes[0]) != std::string_view::npos) codes.erase(0, 1);
  for (std::size_t next = start.tokenNumber; next < streamTexts.size() && !isWord(streamTexts[next]); ++next) {
    codes += streamTexts[next];
  }
  if (codes.find('\xC8') != std::string::npos) return LineKind::StarLine;
  if (codes.find('\xC7') != std::string::npos) return LineKind::Centred;
  if (codes.find('\xC9') != std::string::npos) return LineKind::RightAligned;
  return LineKind::Left;
}

// The column of a line's first cell that is not blank, for a line of `length` cells (from
// that cell) composed between the margins.
std::size_t firstColumn(LineKind kind, std::size_t indent, std::size_t length, unsigned left, unsigned right) {
  const std::size_t width = 80 - left - right;
  switch (kind) {
    case LineKind::Left:
      return left + indent;
    case LineKind::Centred:
      return left + (width - length) / 2;
    case LineKind::RightAligned:
      return left + width - length;
    case LineKind::StarLine:
      // The first star: h - 5 - 9k for an even width, c - 5 - 10k for an odd one.
      return left + (width % 2 == 0 ? (width / 2 - 5) % 9 : ((width - 1) / 2 - 5) % 10);
  }
  return 0;
}

// A row's text from its first cell that is not blank to its last.
std::string shownText(const std::string& row) {
  const std::size_t first = row.find_first_not_of(' ');
  return row.substr(first, row.find_last_not_of(' ') + 1 - first);
}

// Characters, not bytes: the rows are UTF-8.
std::size_t cellsOf(const std::string& text) {
  std::size_t cells = 0;
  for (const char c : text) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return cells;
}

// In stream order: the line that begins at `first` holds `position` when the next line
// begins after it.
bool holds(const LineStart& first, const LineStart& next, const LineStart& position) {
  auto before = [](const LineStart& a, const LineStart& b) {
    return a.tokenNumber != b.tokenNumber ? a.tokenNumber < b.tokenNumber : a.charsRemaining > b.charsRemaining;
  };
  return !before(position, first) && before(position, next);
}

TEST_P(Navigation, AMarginsChangeKeepsTheTopWordInItsCell) {
  const char* changes[] = {"M Right Right Enter", "M Down Left Enter", "M Home Down End Enter", "M Left Left Left Enter"};
  const std::vector<std::string>& streamTexts = open_.book->streamTexts();
  for (int step = 0; step < 12 && !atEnd(); ++step) {
    const LineStart top = layout().screen.lineStarts[0];
    const std::string before = session().text()[0];
    const SettingsBlock old = session().reader().settings;
    session().run(changes[step % 4]);
    const std::string word = firstWord(before);
    if (word.empty()) {
      session().run("PgDn Down");
      continue;
    }
    const std::string after = session().text()[0];
    const SettingsBlock& now = session().reader().settings;
    SCOPED_TRACE("step " + std::to_string(step) + ": \"" + before + "\" became \"" + after + "\"");
    if ((top.formatState & (style_bits::NoteStyle | line_flags::ContinuationLine)) != 0) {
      // Inside a note or a wrapped verse the lines are laid out again from before the top: the
      // top row is the line that now holds the old top.
      EXPECT_TRUE(holds(layout().screen.lineStarts[0], layout().screen.lineStarts[1], top));
      EXPECT_NE(after.find(word), std::string::npos);
    } else {
      ASSERT_EQ(layout().screen.lineStarts[0], top);
      const std::size_t oldColumn = cellsOf(before.substr(0, before.find_first_not_of(' ')));
      const std::string text = shownText(before);
      const LineKind kind = lineKindAt(streamTexts, top);
      ASSERT_EQ(oldColumn, firstColumn(kind, oldColumn - old.leftMargin, cellsOf(text), old.leftMargin, old.rightMargin));
      const std::size_t column = firstColumn(kind, oldColumn - old.leftMargin, cellsOf(text), now.leftMargin, now.rightMargin);
      EXPECT_EQ(cellsOf(after.substr(0, after.find_first_not_of(' '))), column);
      // A left-aligned line breaks elsewhere in the new width; an aligned one is short.
      if (kind == LineKind::Left) {
        EXPECT_EQ(firstWord(after), word);
      } else if (kind != LineKind::StarLine) {
        EXPECT_EQ(shownText(after), text);
      }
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

// Page back reuses what earlier page backs from the same checkpoint laid out; after the notes
// mode (shown to marked, or to hidden) or the margins change it lays the text out anew, so a
// reader that paged back before the change shows what one that never did shows.
class PageBackAfterAChange : public ::testing::TestWithParam<const char*> {};

TEST_P(PageBackAfterAChange, ShowsWhatAReaderThatNeverPagedBackShows) {
  // One chapter, one checkpoint: every page back counts from its start, through notes.
  TokenList tokens;
  for (int paragraph = 0; paragraph < 90; ++paragraph) {
    tokens = tokens + repeated("lead", 9 + paragraph % 7) + TokenList{" \xCC"} + repeated("noted", 6 + paragraph % 11) +
             TokenList{"\xCC "} + repeated("tail", 5 + paragraph % 5) + TokenList{".~"};
  }
  const TestBookSpec book{{}, {{"One", tokens}}, false};
  for (unsigned screens = 1; screens <= 12; ++screens) {
    const TestSettings settings{12, 12, 4, 2};
    OpenBook pagedBack = openBook(book, settings);
    OpenBook forwardOnly = openBook(book, settings);
    for (unsigned screen = 0; screen < screens; ++screen) {
      pagedBack.session->run("PgDn PgDn PgUp");
      forwardOnly.session->run("PgDn");
    }
    for (ReaderSession* session : {pagedBack.session.get(), forwardOnly.session.get()}) session->run(GetParam());
    ASSERT_EQ(pagedBack.session->snapshot(), forwardOnly.session->snapshot()) << screens << " screens on";
    for (ReaderSession* session : {pagedBack.session.get(), forwardOnly.session.get()}) session->run("PgUp");
    EXPECT_EQ(pagedBack.session->snapshot(), forwardOnly.session->snapshot()) << screens << " screens on";
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, PageBackAfterAChange,
                         ::testing::Values("N", "0 N", "M Right Right Right Enter", "M Left Left Left Enter"));

}  // namespace
}  // namespace txr::testing
