// The ways out on the headless reader, whose virtual clock makes the hold exact: the closing
// notice in page 0, the 42-tick hold and what extends it, and what each exit item leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/screen_text.h"
#include "support/program_files.h"
#include "programs/screen_texts.h"
#include "session/reader_session.h"
#include "support/config_files.h"
#include "support/temporary_folder.h"

namespace txr::testing {
namespace {

constexpr std::uint64_t pitCountsPerTick = 65'536;
// Both colours differ from the default black and the grey of 42, 42, 42, so kept colours cannot be
// mistaken for restored ones.
constexpr DacColour bookBackground{8, 16, 24};
constexpr DacColour bookText{50, 40, 30};

// A copy of the sample book, with settings whose Background and Text colours stand out.
class SampleBookCopy {
 public:
  SampleBookCopy() {
    // The copy comes first, so that the settings written below replace any that came with the
    // book.
    copySampleBook(folder_.path());
    std::vector<std::uint8_t> settings = settingsRecord(TestSettings{});
    // The record's palette starts at byte 6 with DAC 7, three bytes a register.
    settings[6] = bookBackground.red;
    settings[7] = bookBackground.green;
    settings[8] = bookBackground.blue;
    // Byte 12 is 6 + 2 * 3, the start of the third register in the record.
    settings[12] = bookText.red;
    settings[13] = bookText.green;
    settings[14] = bookText.blue;
    writeConfigFile(configFile(), settings);
    // An hour in the past makes any save clearly newer, even where the file system keeps coarse
    // times.
    std::filesystem::last_write_time(configFile(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // The time is read back rather than remembered, because the file system may have rounded the
    // one it was given.
    written_ = std::filesystem::last_write_time(configFile());
  }

  std::string folder() const { return folder_.path().string(); }
  std::string configFile() const { return folder_.file("TXR314.CNF"); }
  bool configSaved() const { return std::filesystem::last_write_time(configFile()) > written_; }

 private:
  TemporaryFolder folder_;
  std::filesystem::file_time_type written_;
};

// Division drops the started tick, so differences are in whole ticks.
std::uint64_t tickOf(const ReaderSession& session) { return session.machine().nowPitCounts() / pitCountsPerTick; }

TEST(ExitHold, KeysDuringTheHoldExtendItAndTheMouseDoesNot) {
  struct Case {
    const char* duringHold;
    std::uint64_t holdTicks;
  };
  // A key does not restart the hold but adds another full one when the current one runs out: a key
  // at tick 20 gives 84, not 62, and three keys in the same hold still give 84. In the sixth case
  // b falls at tick 60, inside the second hold, and adds a third, 126. At tick 43 the hold is
  // already over.
  const Case cases[] = {
      {"", 42},
      {"Wait:20 a", 84},
      {"Wait:20 a b c", 84},
      {"Wait:41 a", 84},
      {"Wait:43 a", 42},
      {"Wait:20 a Wait:40 b", 126},
      {"Wait:20 LeftClick", 42},
      {"Wait:20 RightClick", 42},
  };
  for (const Case& entry : cases) {
    SampleBookCopy book;
    ReaderSession session(book.folder(), sampleEdition());
    session.run("a a");
    ASSERT_FALSE(session.ended());
    // Taken before the exit keys, so the exact counts also require that Esc and Enter use up no
    // tick themselves.
    const std::uint64_t start = tickOf(session);
    session.run(std::string("Esc Enter ") + entry.duringHold);
    ASSERT_TRUE(session.ended()) << entry.duringHold;
    EXPECT_EQ(session.exitCode(), 0) << entry.duringHold;
    EXPECT_EQ(tickOf(session) - start, entry.holdTicks) << entry.duringHold;
  }
}

TEST(ExitNotice, EachExitItemLeavesTheNoticeAndItsColours) {
  struct Case {
    const char* keys;
    bool saves;
    bool keepsColours;
  };
  // Two ways leave without saving, one saves only, and the last two reach the same result by
  // different keys: saved, with the colours kept.
  const Case cases[] = {
      {"Esc Enter", false, false},
      {"Q Enter", false, false},
      {"E Enter", true, false},
      {"E Down Enter", true, true},
      {"Esc Up Enter", true, true},
  };
  const Edition& edition = sampleEdition();
  const std::string line1 = editionText(edition.noticeLine1);
  const std::string line2 = editionText(edition.noticeLine2);
  const std::string line3 = editionText(edition.noticeLine3);
  for (const Case& entry : cases) {
    SampleBookCopy book;
    ReaderSession session(book.folder(), sampleEdition());
    session.run("a a");
    session.run(entry.keys);
    ASSERT_TRUE(session.ended()) << entry.keys;
    EXPECT_EQ(session.exitCode(), 0) << entry.keys;
    EXPECT_TRUE(session.machine().returnedToShell()) << entry.keys;
    EXPECT_EQ(session.machine().keptColours(), entry.keepsColours) << entry.keys;
    EXPECT_FALSE(session.machine().mouseCallbackInstalled()) << entry.keys;
    EXPECT_EQ(book.configSaved(), entry.saves) << entry.keys;

    const VideoHardware& video = session.machine().video();
    EXPECT_EQ(video.mode, VideoMode::Text80x25);
    EXPECT_EQ(video.displayedPage, 0);
    // Row 6 lies just below the last notice line, so whatever the shell prints next leaves the
    // notice intact.
    EXPECT_EQ(video.pageCursors[0].row, 6) << entry.keys;
    const ScreenLines text = displayedText(video);
    // Each line is padded to the full 80 columns, so anything left over from the reader's screen
    // in these rows fails the comparison.
    EXPECT_EQ(text[1], blanks(6) + line1 + blanks(80 - 6 - line1.size())) << entry.keys;
    EXPECT_EQ(text[3], blanks(2) + line2 + blanks(80 - 2 - line2.size())) << entry.keys;
    EXPECT_EQ(text[5], blanks(26) + line3 + blanks(80 - 26 - line3.size())) << entry.keys;
    const ScreenLines attributes = displayedAttributes(video);
    for (unsigned row = 0; row < displayRows; ++row) {
      std::string expected;
      for (unsigned column = 0; column < displayColumns; ++column) {
        // Two hex digits stand for each cell. The blinking 8E covers nine cells, columns 44 to 52,
        // and 0A covers 48, columns 26 to 73; every other cell on the screen must be back at 07.
        if (row == 1 && column >= 44 && column < 53) {
          expected += "8E";
        } else if (row == 5 && column >= 26 && column < 74) {
          expected += "0A";
        } else {
          expected += "07";
        }
      }
      EXPECT_EQ(attributes[row], expected) << entry.keys << ", row " << row;
    }
    if (entry.keepsColours) {
      // Attribute 07 draws register 7 on register 0. The book's background therefore moves to
      // register 0 and its text colour to 7, although the settings store the background under DAC
      // 7.
      EXPECT_EQ(video.dac[0], bookBackground) << entry.keys;
      EXPECT_EQ(video.dac[7], bookText) << entry.keys;
      EXPECT_FALSE(video.loadDefaultPaletteOnModeSet) << entry.keys;
    } else {
      EXPECT_EQ(video.dac[0], (DacColour{0, 0, 0})) << entry.keys;
      EXPECT_EQ(video.dac[7], (DacColour{42, 42, 42})) << entry.keys;
      EXPECT_TRUE(video.loadDefaultPaletteOnModeSet) << entry.keys;
    }
  }
}

}  // namespace
}  // namespace txr::testing
