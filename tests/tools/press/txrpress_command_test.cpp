// The txrpress command: its exit codes and the form of its messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tools/press/press_test_support.h"

namespace txr::press::testing {
namespace {

using ::testing::HasSubstr;

TEST(TxrpressCommand, BuildsDumpsAndReportsWithItsExitCodes) {
  ASSERT_TRUE(std::getenv("TXR_BUILD_DIR"));
  TemporaryFolder folder;
  writeTextFile(folder.file("good.book"), withHeader("# One\n\nA short text. It ends."));
  writeTextFile(folder.file("bad.book"), withHeader("A price of 5 \u20AC.\n\nAnd \u0142."));

  const CommandRun built = txrpress("build " + folder.file("good.book") + " --out " + folder.file("out"));
  EXPECT_EQ(built.exitCode, 0) << built.output;
  EXPECT_THAT(built.output, HasSubstr("words per class:"));
  EXPECT_THAT(built.output, HasSubstr("stream bytes:"));

  const CommandRun refused = txrpress("build " + folder.file("bad.book") + " --out " + folder.file("out2"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.output, HasSubstr(folder.file("bad.book") + ":4:14: the character U+20AC"));
  EXPECT_THAT(refused.output, HasSubstr(folder.file("bad.book") + ":6:5: the character U+0142"));

  const CommandRun dumped = txrpress("dump " + folder.file("out") + " --out " + folder.file("again.book"));
  EXPECT_EQ(dumped.exitCode, 0) << dumped.output;
  EXPECT_THAT(readTextFile(folder.file("again.book")), HasSubstr("# One\n"));

  const CommandRun stats = txrpress("stats " + folder.file("out") + " --json");
  EXPECT_EQ(stats.exitCode, 0) << stats.output;
  EXPECT_THAT(stats.output, HasSubstr("\"name\": \"word-end entries\""));

  const CommandRun wrongOption = txrpress("dump " + folder.file("out") + " --title T");
  EXPECT_EQ(wrongOption.exitCode, 2);
  EXPECT_THAT(wrongOption.output, HasSubstr("txrpress: dump does not take --title\n"));
  EXPECT_EQ(txrpress("build").exitCode, 2);
  EXPECT_EQ(txrpress("build " + folder.file("good.book")).exitCode, 2);
  EXPECT_EQ(txrpress("frobnicate").exitCode, 2);
  EXPECT_EQ(txrpress("--help").exitCode, 0);
  EXPECT_EQ(txrpress("stats " + folder.file("nothing-here")).exitCode, 1);
}

TEST(TxrpressCommand, SplitsAnEtextTooLongForOneBookIntoVolumes) {
  ASSERT_TRUE(std::getenv("TXR_BUILD_DIR"));
  TemporaryFolder folder;
  const std::string novel = folder.file("novel.txt");
  ASSERT_EQ(txrpress("generate --plain --seed 5 --words 60000 --chapters 12 --vocabulary 60000 --out " + novel).exitCode, 0);

  const CommandRun refused = txrpress("build --plain " + novel + " --out " + folder.file("whole"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.output, HasSubstr("% longer than one book can hold; --volumes 2 splits it at chapter boundaries"));

  const CommandRun split = txrpress("build --plain " + novel + " --volumes auto --out " + folder.file("split"));
  EXPECT_EQ(split.exitCode, 0) << split.output;
  EXPECT_THAT(readTextFile(folder.file("split/1/edition.txt")), HasSubstr("title \"The 1/2\""));
  EXPECT_THAT(readTextFile(folder.file("split/2/edition.txt")), HasSubstr("notice \"Volume 2 of 2; the end.\""));
  EXPECT_TRUE(std::filesystem::exists(folder.file("split/2/TXR314.TCO")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("split/3")));

  EXPECT_EQ(txrpress("build --plain " + novel + " --volumes 0 --out " + folder.file("none")).exitCode, 2);
}

// The press and the reader read an edition file alike: what one refuses, the other refuses
// with the same line named.
TEST(TxrpressCommand, RefusesTheEditionFilesTheReaderRefuses) {
  ASSERT_TRUE(std::getenv("TXR_BUILD_DIR"));
  TemporaryFolder folder;
  pressInto(withHeader("# One\n\nA short text. It ends."), folder.path().string());
  const std::string good = readTextFile(folder.file("edition.txt"));
  const auto replaced = [&good](const std::string& line, const std::string& by) {
    std::string text = good;
    text.replace(text.find(line), line.size(), by);
    return text;
  };
  struct Case {
    const char* fault;
    std::string edition;
    const char* message;
  };
  const Case cases[] = {
      {"an escape other than \\\" and \\\\", replaced("chapter 1 \"One\"", "chapter 1 \"One\\tTwo\""),
       "line 8: only \\\" and \\\\ may follow a backslash"},
      {"a title too long", replaced("title \"Test\"", "title \"Test of length\""),
       "line 2: the text is longer than 10 characters"},
      {"an end line not at entry 35", replaced("end 35", "end 7"), "line 9: the end line names checkpoint entry 35"},
      {"a notice line missing", replaced("notice \"\"\n", ""), "the closing notice needs three lines"},
  };
  for (const Case& c : cases) {
    writeTextFile(folder.file("edition.txt"), c.edition);
    const CommandRun dumped = txrpress("dump " + folder.path().string());
    EXPECT_EQ(dumped.exitCode, 1) << c.fault << "\n" << dumped.output;
    EXPECT_THAT(dumped.output, HasSubstr(c.message)) << c.fault;
    const CommandRun played = txr::testing::runProgram("txrplay", folder.path().string() + " /dev/null");
    EXPECT_EQ(played.exitCode, 1) << c.fault << "\n" << played.output;
    EXPECT_THAT(played.output, HasSubstr(c.message)) << c.fault;
  }
}

// A text in another encoding than UTF-8 is refused at its first byte UTF-8 cannot hold, with
// the way to convert it, and no book is made of it.
TEST(TxrpressCommand, RefusesATextThatIsNotUtf8WithTheWayToConvertIt) {
  ASSERT_TRUE(std::getenv("TXR_BUILD_DIR"));
  TemporaryFolder folder;
  struct Case {
    const char* name;
    const char* options;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"utf16le.txt", "--plain ", std::string("\xFF\xFET\0i\0t\0", 8), ":1:1: the text is UTF-16; the press reads UTF-8 (iconv -f UTF-16"},
      {"utf16be.book", "", std::string("\xFE\xFF\0T\0i", 6), ":1:1: the text is UTF-16"},
      {"latin1.txt", "--plain ", "Title: Caf\xE9s\n\nCHAPTER I\n\nIt begins.\n", ":1:11: malformed UTF-8; the press reads UTF-8 text (a Latin-1"},
      {"latin1.book", "", withHeader("# One\n\nA na\xEFve text."), ":6:5: malformed UTF-8"},
  };
  for (const Case& c : cases) {
    writeTextFile(folder.file(c.name), c.text);
    const std::string out = folder.file(std::string(c.name) + ".out");
    const CommandRun built = txrpress(std::string("build ") + c.options + folder.file(c.name) + " --out " + out);
    EXPECT_EQ(built.exitCode, 1) << c.name << "\n" << built.output;
    EXPECT_THAT(built.output, HasSubstr(folder.file(c.name) + c.message)) << c.name;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
  }
}

}  // namespace
}  // namespace txr::press::testing
