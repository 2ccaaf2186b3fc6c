// The generator: the same seed gives the same book, and its books use every code.
#include <gtest/gtest.h>

#include <set>

#include "press/epub/epub_import.h"
#include "press/generator/book_generator.h"
#include "press/pipeline/book_press.h"

namespace txr::press::testing {
namespace {

// Runs the generator's output through the code that consumes it: parsing, tokenising, pressing and
// the EPUB import. The seed and the sizes in GeneratorOptions fix each book, so the tests can look
// for particular codes and rules in the result without depending on chance. The parsing calls
// return errors, so a false value means success.
TEST(Generator, TheSameSeedGivesTheSameBook) {
  GeneratorOptions options;
  options.seed = 42;
  EXPECT_EQ(generateBookSource(options), generateBookSource(options));
  EXPECT_EQ(generatePlainText(options), generatePlainText(options));
  GeneratorOptions other = options;
  other.seed = 43;
  EXPECT_NE(generateBookSource(options), generateBookSource(other));
}

TEST(Generator, ItsBooksUseEveryFormattingCode) {
  GeneratorOptions options;
  options.seed = 3;
  options.words = 12000;
  ParsedSource source;
  ASSERT_FALSE(parseBookSource(generateBookSource(options), source));
  std::vector<ShownToken> tokens;
  ASSERT_FALSE(storedTokensOf(source, tokens));
  std::set<std::uint8_t> markBytes;
  std::set<std::uint8_t> singleCodes;
  for (const ShownToken& token : tokens) {
    if (token.word) continue;
    markBytes.insert(token.bytes.begin(), token.bytes.end());
    // A byte inside a longer token counts only for markBytes. The codes checked against
    // singleCodes must stand as a token of their own, which markBytes could not show.
    if (token.bytes.size() == 1) singleCodes.insert(token.bytes[0]);
  }
  for (std::uint8_t code : std::initializer_list<std::uint8_t>{'|', '~', '-', '.', '?', '!', ' ', 0xC0, 0xC1, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCC, 0xCD, 0xD0,
                            0xA9, 0xAA}) {
    EXPECT_TRUE(markBytes.contains(code)) << std::hex << int{code};
  }
  for (std::uint8_t code : std::initializer_list<std::uint8_t>{0xC3, 0xCE, 0xC4}) EXPECT_TRUE(singleCodes.contains(code)) << std::hex << int{code};
}

TEST(Generator, CanFillTheStreamToItsCapacity) {
  GeneratorOptions options;
  options.seed = 8;
  options.words = 140000;
  options.vocabulary = 9000;
  ParsedSource source;
  ASSERT_FALSE(parseBookSource(generateBookSource(options), source));
  // The book is meant to be too large: pressing must yield no book and name the stream limit,
  // which shows that the generator can reach it.
  const PressResult pressed = pressBook(source, std::nullopt);
  EXPECT_FALSE(pressed.book);
  EXPECT_NE(pressed.formatError.find("stream bytes: limit 156784"), std::string::npos) << pressed.formatError;
}

TEST(Generator, ItsEpubsReadWithEveryRuleOfTheirMarkup) {
  GeneratorOptions options;
  options.seed = 3;
  options.words = 12000;
  options.chapters = 6;
  std::vector<std::string> warnings;
  const EpubImport epub = importEpub(generateEpub(options), {}, warnings);
  ASSERT_EQ(epub.refusal, "");
  ASSERT_FALSE(epub.errors) << epub.lines.placeOf(epub.errors.first().at) << ": " << epub.errors.first().message;
  EXPECT_EQ(epub.source->chapters.size(), 6u);
  const std::string source = epub.lines.text();
  // The leading line break ties a mark to the start of a line, so the same characters in running
  // text do not count.
  for (const char* rule : {"\n@chapter ", "\n^ ", "\n>> ", "\n> ", "\n---\n", "\n***\n", "\n@poem\n", "_", "{", "\\\n"}) {
    EXPECT_NE(source.find(rule), std::string::npos) << rule;
  }
  EXPECT_EQ(generateEpub(options), generateEpub(options));
}

}  // namespace
}  // namespace txr::press::testing
