// What the press refuses, and how it says so: a place in the source for a problem there, the
// capacity, its limit and the book's amount for a book the format cannot hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "press/picture/picture_file.h"
#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

using ::testing::HasSubstr;

struct RefusalCase {
  const char* what;
  std::string source;
  std::string message;  // expected within the error
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, IsReportedWithItsPlace) {
  const Pressed pressed = pressSource(GetParam().source);
  EXPECT_FALSE(pressed.book) << GetParam().what;
  EXPECT_THAT(pressed.error, HasSubstr(GetParam().message)) << GetParam().what;
}

std::string helpRows(unsigned count, std::string_view last = "row") {
  std::string rows = "@help\n";
  for (unsigned i = 1; i < count; ++i) rows += "row " + std::to_string(i) + "\n";
  return rows + std::string(last) + "\n@end\n";
}

INSTANTIATE_TEST_SUITE_P(
    Press, Refusal,
    ::testing::Values(
        RefusalCase{"a character without a code", withHeader("A price of 5 \u20AC."), "4:14: the character U+20AC has no code"},
        RefusalCase{"a character that is a layout code", withHeader("A box \u2500 line."), "4:7: the character U+2500 is a layout code"},
        RefusalCase{"malformed UTF-8", withHeader("Bad \xC3 byte."), "4:5: malformed UTF-8"},
        RefusalCase{"a word too long for the word table", withHeader(std::string(46, 'a') + "."), "4:1: a word of 46 characters"},
        RefusalCase{"an unknown escape", withHeader("A \\q here."), "4:3: unknown escape"},
        RefusalCase{"a help page of 26 rows", withHeader(helpRows(26)), "30:1: the help page has 26 rows"},
        RefusalCase{"a help row wider than the screen", withHeader("@help\n" + std::string(81, 'x') + "\n@end\n"),
                    "5:1: help row 1 is 81 cells wide"},
        RefusalCase{"text under the version in the help page's last row", withHeader(helpRows(25, std::string(70, 'x'))),
                    "29:70: the last help row must stay blank"},
        RefusalCase{"italics open at the end of a help page of 25 rows", withHeader(helpRows(25, "_open")),
                    "29:1: italics are still open at the end of the help page"},
        RefusalCase{"italics open at the end of a shorter help page", withHeader("@help\n^ _Keys\n@end\nText."),
                    "6:1: italics are still open at the end of the help page"},
        RefusalCase{"a help page too short for a checkpoint", withHeader("@help\nx\n@end\nText."), "the help page makes"},
        RefusalCase{"a header without a title", "@author Tester\n\nText.", "3:1: the source must start with a header giving @title and @author"},
        RefusalCase{"a title longer than 10 characters", "@title Eleven char\n@author A\n\nText.", "1:1: the title has 11 characters"},
        RefusalCase{"an author longer than 16 characters", "@title T\n@author Seventeen letters\n\nText.",
                    "2:1: the author has 17 characters"},
        RefusalCase{"a notice line too long", "@title T\n@author A\n@notice " + std::string(69, 'n') + "\n\nText.",
                    "3:1: the notice has 69 characters; at most 68"},
        RefusalCase{"a fourth notice line", "@title T\n@author A\n@notice a\n@notice b\n@notice c\n@notice d\n\nx.",
                    "6:1: the closing notice has three lines"},
        RefusalCase{"an unknown header line", "@title T\n@titel U\n@author A\n\nText.", "2:1: unknown header line"},
        RefusalCase{"a chapter title too long for the index", withHeader("# " + std::string(30, 't')),
                    "4:1: the chapter title has 30 characters"},
        RefusalCase{"a chapter inside italics", withHeader("Some _open text.\n\n# Next\n\nMore_."),
                    "6:1: a chapter cannot start while italics is still open"},
        RefusalCase{"an unclosed note", withHeader("A {note that never ends.\n\nNext."), "4:1: a note must close"},
        RefusalCase{"an unclosed poem", withHeader("@poem\nverse"), "a poem is still open"}));

// Sources that exceed one capacity each.
std::string distinctWords(unsigned count, unsigned length) {
  std::string body;
  for (unsigned i = 0; i < count; ++i) {
    std::string word(length, 'a');
    for (unsigned n = i, p = length; n > 0 && p > 0; n /= 26) word[--p] = static_cast<char>('a' + n % 26);
    body += word + (i % 12 == 11 ? ".\n" : " ");
  }
  return withHeader(body + "end.");
}

std::string manyTokens(unsigned count) {
  std::string body;
  for (unsigned i = 0; i < count; ++i) {
    body += "w" + std::to_string(i % 200 + 100);
    body += (i % 16 == 15) ? ".\n" : " ";
  }
  return withHeader(body + "end.");
}

TEST(CapacityRefusal, TooManyWordsForTheWordEndTable) {
  EXPECT_THAT(pressSource(distinctWords(15000, 5)).error, HasSubstr("word-end entries: limit 14284, amount"));
}

TEST(CapacityRefusal, TooManyLettersForTheWordPool) {
  EXPECT_THAT(pressSource(distinctWords(3000, 40)).error,
              HasSubstr("word-text bytes after letter restoration: limit 104512, amount"));
}

TEST(CapacityRefusal, TooManyTokensForTheStreamBuffer) {
  EXPECT_THAT(pressSource(manyTokens(150000)).error, HasSubstr("stream bytes: limit 156784, amount"));
}

TEST(CapacityRefusal, PicturesBeyondThePlanesOrTheScreen) {
  const auto pgm = [](unsigned width, unsigned height) {
    const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.resize(bytes.size() + static_cast<std::size_t>(width) * height, 128);
    return bytes;
  };
  std::string error;
  EXPECT_TRUE(readPgm(pgm(640, 101), error)) << error;
  EXPECT_FALSE(readPgm(pgm(640, 102), error));
  EXPECT_EQ(error, "picture planes bytes: limit 32480, amount 32640");
  EXPECT_FALSE(readPgm(pgm(641, 10), error));
  EXPECT_THAT(error, HasSubstr("641 pixels wide"));
  EXPECT_FALSE(readPgm(pgm(8, 480), error));
  EXPECT_THAT(error, HasSubstr("480 rows high"));
}

}  // namespace
}  // namespace txr::press::testing
