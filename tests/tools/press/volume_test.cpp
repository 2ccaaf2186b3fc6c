// Volumes: a book too long for the format split at chapter boundaries into books that each
// fit, hold every chapter once and in order, and say which volume they are; and the refusal
// that says how much too long a book is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "press/generator/book_generator.h"
#include "press/volumes/volume_press.h"
#include "press/volumes/volume_split.h"
#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// A book whose vocabulary overruns the word table by about a quarter.
const ParsedSource& longBook() {
  static const ParsedSource source = [] {
    GeneratorOptions options;
    options.seed = 5;
    options.words = 60000;
    options.chapters = 12;
    options.vocabulary = 60000;
    ParsedSource parsed;
    EXPECT_FALSE(parseBookSource(generateBookSource(options), parsed));
    return parsed;
  }();
  return source;
}

// The words of a book's text as the reader shows them, the help page left out.
std::vector<std::vector<std::uint8_t>> bodyWords(const ParsedSource& source) {
  std::vector<ShownToken> tokens;
  EXPECT_FALSE(tokenize(source.stream, tokens));
  std::vector<std::vector<std::uint8_t>> words;
  bool help = true;
  for (const ShownToken& token : tokens) {
    if (!help && token.word) words.push_back(token.bytes);
    help = help && token.boundaryAfter != BoundaryKind::HelpEnd;
  }
  return words;
}

TEST(Volumes, TheFewestThatFitHoldTheWholeTextInOrder) {
  const PressedVolumes pressed = pressVolumes(longBook(), std::nullopt, {1, true});
  ASSERT_EQ(pressed.volumes.size(), 2u) << pressed.refusal;
  PressedBook whole;
  ASSERT_FALSE(arrangeBook(longBook(), whole));
  std::vector<std::vector<std::uint8_t>> words;
  std::vector<std::optional<std::string>> titles;
  std::vector<std::size_t> streamBytes;
  for (const PressedVolume& volume : pressed.volumes) {
    const auto volumeWords = bodyWords(volume.source);
    words.insert(words.end(), volumeWords.begin(), volumeWords.end());
    for (const ChapterEntry& entry : volume.book.plan.chapters) titles.push_back(entry.title);
    streamBytes.push_back(volume.book.files.streamFile.size());
  }
  EXPECT_TRUE(words == bodyWords(longBook()));
  std::vector<std::optional<std::string>> wholeTitles;
  for (const ChapterEntry& entry : whole.plan.chapters) wholeTitles.push_back(entry.title);
  EXPECT_EQ(titles, wholeTitles);
  // The cut shares the text out: neither volume is much longer than the other.
  EXPECT_LT(*std::max_element(streamBytes.begin(), streamBytes.end()),
            *std::min_element(streamBytes.begin(), streamBytes.end()) * 3 / 2);
}

TEST(Volumes, EachEditionSaysWhichVolumeItIs) {
  const std::vector<ParsedSource> volumes = splitIntoVolumes(longBook(), 3);
  ASSERT_EQ(volumes.size(), 3u);
  EXPECT_EQ(volumes[0].edition.title, "Genera 1/3");
  EXPECT_EQ(volumes[2].edition.title, "Genera 3/3");
  EXPECT_EQ(volumes[1].edition.author, longBook().edition.author);
  EXPECT_EQ(volumes[1].edition.notice[0], longBook().edition.notice[0]);
  EXPECT_EQ(volumes[1].edition.notice[2], "Volume 2 of 3; 3 follows.");
  EXPECT_EQ(volumes[2].edition.notice[2], "Volume 3 of 3; the end.");
  EXPECT_EQ(volumeEdition({"", "A", "", {}}, 12, 20).title, "Vol. 12/20");
}

TEST(Volumes, TheRefusalSaysHowMuchTooLongAndHowManyVolumesFit) {
  const PressedVolumes whole = pressVolumes(longBook(), std::nullopt, {});
  EXPECT_TRUE(whole.volumes.empty());
  EXPECT_THAT(whole.refusal, MatchesRegex("Generated is about [0-9]+ % longer than one book can hold; --volumes 2 splits "
                                          "it at chapter boundaries \\(.*: limit [0-9]+, amount [0-9]+\\)"));
  EXPECT_GT(capacityShare(longBook()), 1.1);

  const PressedVolumes tooMany = pressVolumes(longBook(), std::nullopt, {13, false});
  EXPECT_EQ(tooMany.refusal, "the book has 12 chapters; --volumes 13 needs one chapter for each volume at least");
  EXPECT_EQ(pressVolumes(longBook(), std::nullopt, {3, false}).volumes.size(), 3u);
}

TEST(Volumes, ABookThatFitsIsPressedWhole) {
  const ParsedSource source = [] {
    ParsedSource parsed;
    EXPECT_FALSE(parseBookSource(withHeader("# One\n\nShort.\n\n# Two\n\nAlso short."), parsed));
    return parsed;
  }();
  const PressedVolumes pressed = pressVolumes(source, std::nullopt, {1, true});
  ASSERT_EQ(pressed.volumes.size(), 1u);
  EXPECT_EQ(pressed.volumes[0].book.edition.texts.title, "Test");
}

}  // namespace
}  // namespace txr::press::testing
