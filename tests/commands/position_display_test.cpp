// W: the chapter and per cent of the top of the screen on the bottom row, centred by its
// width, and what the key that closes it does.
#include "commands/position_display.h"

#include <gtest/gtest.h>

#include "support/screens.h"

namespace txr::testing {
namespace {

// Sentences with a checkpoint after every 40 when `checkpoints` is set.
TokenList sentences(unsigned count, bool checkpoints = true) {
  TokenList tokens;
  for (unsigned sentence = 0; sentence < count; ++sentence) {
    tokens = tokens + TokenList{"the", "keeper", "climbed", "to", "the", "lamp", sentence % 7 == 6 ? ".~" : ". "};
    if (checkpoints && sentence % 40 == 39) tokens.push_back(checkpointMarker);
  }
  return tokens + TokenList{"end", ".|"};
}

// Four chapters; the last has no title, and so shows as "Chapter" and its ordinal less three,
// and no checkpoint but its first, so that its end can only be the end of the book.
TestBookSpec fourChapters() {
  return TestBookSpec{{}, {{"One", sentences(160)}, {"Two", sentences(3)}, {"Three", sentences(3)}, {"", sentences(160, false)}},
                      false};
}

struct PositionLine {
  std::string text;
  unsigned column;
};

// The line W shows over `before`: its text in the highlight at its column, and every other
// cell of the screen as it was.
void expectPositionLine(const ReaderSession& session, const ScreenSnapshot& before, const std::string& text) {
  const unsigned column = (80 - static_cast<unsigned>(text.size())) / 2;
  const std::vector<std::uint8_t> codes = rowCodes(session, 24);
  EXPECT_EQ(std::string(codes.begin() + column, codes.begin() + column + text.size()), text);
  const ScreenSnapshot shown = session.snapshot();
  for (unsigned row = 0; row < 25; ++row) {
    for (unsigned c = 0; c < 80; ++c) {
      const bool inLine = row == 24 && c >= column && c < column + text.size();
      if (inLine) {
        EXPECT_EQ(cellAttribute(shown, row, c), 0x53U) << "column " << c;
      } else {
        EXPECT_EQ(cellAttribute(shown, row, c), cellAttribute(before, row, c)) << "row " << row << ", column " << c;
      }
    }
    if (row < 24) {
      EXPECT_EQ(shown.text[row], before.text[row]) << "row " << row;
    }
  }
}

// The token number at which chapter `ordinal` begins; after the last chapter, the end of the
// book.
std::uint32_t chapterStartToken(const OpenBook& open, unsigned ordinal) {
  const Edition& edition = open.session->reader().edition;
  if (ordinal > edition.chapterCount) return static_cast<std::uint32_t>(open.book->streamTexts().size());
  return open.book->checkpointTokens()[edition.boundaries[ordinal - 1]];
}

// The per cent of the top of the screen in chapter `ordinal`, worked out from the book.
std::uint32_t expectedPercent(const OpenBook& open, unsigned ordinal) {
  const std::uint32_t top = open.session->reader().layout.screen.lineStarts[0].tokenNumber;
  const std::uint32_t start = chapterStartToken(open, ordinal);
  return (top - start) * 100 / (chapterStartToken(open, ordinal + 1) - start);
}

// Pages forward until the top of the screen lies in chapter `ordinal`.
void pageInto(OpenBook& open, unsigned ordinal) {
  for (int page = 0; page < 100 && open.session->reader().layout.screen.lineStarts[0].tokenNumber <= chapterStartToken(open, ordinal); ++page) {
    open.session->run("PgDn");
  }
}

TEST(ChapterPercent, TruncatesAndNeverDividesByZero) {
  struct Case {
    std::uint32_t top, start, end, percent;
    const char* rule;
  };
  const Case cases[] = {
      {500, 500, 900, 0, "the chapter's first token"},
      {899, 500, 900, 99, "truncated below 100 on the last token before the end"},
      {12, 10, 13, 66, "two thirds truncates to 66"},
      {900, 500, 900, 100, "the end itself"},
      {700, 700, 700, 0, "an empty chapter"},
      {900, 900, 900, 0, "the last boundary at the end of the book"},
      {0, 40, 900, 0, "a top before the chapter's start does not wrap round"},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(chapterPercent(entry.top, entry.start, entry.end), entry.percent) << entry.rule;
  }
}

// Runs W and checks its line: the label and the per cent of the top in chapter `ordinal`,
// which it returns.
std::uint32_t expectPositionOf(OpenBook& open, const std::string& label, unsigned ordinal) {
  const std::uint32_t percent = expectedPercent(open, ordinal);
  const ScreenSnapshot before = open.session->snapshot();
  open.session->run("W");
  expectPositionLine(*open.session, before, label + "; " + std::to_string(percent) + " per cent");
  return percent;
}

TEST(ShowPosition, OnAChaptersFirstScreenShowsZeroPerCentCentredOnTheBottomRow) {
  OpenBook open = openBook(fourChapters());
  const ScreenSnapshot before = open.session->snapshot();
  open.session->run("W");
  expectPositionLine(*open.session, before, "One; 0 per cent");
  open.session->run("Esc");
  EXPECT_EQ(open.session->snapshot(), before);
}

TEST(ShowPosition, OnAChaptersLastScreenShowsThePerCentOfItsTopToTheNextChapter) {
  OpenBook open = openBook(fourChapters());
  open.session->run("End");
  const std::uint32_t percent = expectPositionOf(open, "One", 1);
  EXPECT_GT(percent, 0U);
  EXPECT_LT(percent, 100U);
}

TEST(ShowPosition, InTheLastChapterTheEndOfTheBookEndsTheChapterAndAnUntitledOneShowsItsNumber) {
  OpenBook open = openBook(fourChapters());
  pageInto(open, 4);
  open.session->run("PgDn PgDn");
  EXPECT_GT(expectPositionOf(open, "Chapter 1", 4), 0U);
}

TEST(ShowPosition, WOrEscapeOnlyCloseTheLineAndAnyOtherKeyRunsItsCommand) {
  OpenBook open = openBook(fourChapters());
  const ScreenSnapshot first = open.session->snapshot();
  open.session->run("W W");
  EXPECT_EQ(open.session->snapshot(), first);
  open.session->run("W Esc");
  EXPECT_EQ(open.session->snapshot(), first);
  EXPECT_EQ(open.session->beeps(), 0U);
  open.session->run("W x");
  EXPECT_EQ(open.session->beeps(), 1U);
  EXPECT_EQ(open.session->snapshot(), first);
  open.session->run("PgDn");
  const ScreenSnapshot paged = open.session->snapshot();
  open.session->run("PgUp W PgDn");
  EXPECT_EQ(open.session->snapshot(), paged);
}

TEST(ShowPosition, AnEmptyChapterIsPassedOver) {
  OpenBook open = openBook(TestBookSpec{{}, {{"One", sentences(60)}, {"Empty", {}}, {"Three", sentences(60)}}, false});
  ASSERT_EQ(chapterStartToken(open, 2), chapterStartToken(open, 3));
  open.session->run("End");
  EXPECT_LT(expectPositionOf(open, "One", 1), 100U);
  open.session->run("Esc");
  pageInto(open, 3);
  open.session->run("Home");
  EXPECT_EQ(expectPositionOf(open, "Three", 3), 0U);
}

}  // namespace
}  // namespace txr::testing
