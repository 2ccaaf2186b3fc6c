// Start-up on the headless reader: the machine check and the command line decide between
// the colour and the grey sets, a bad switch waits for a key and start-up goes on.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen_text.h"
#include "support/program_files.h"
#include "programs/screen_texts.h"
#include "session/reader_session.h"
#include "support/temporary_folder.h"

namespace txr::testing {
namespace {

// Searches row by row, so a text that runs over a row's end is not found; callers pass texts that
// fit on one row.
bool screenShows(const ReaderSession& session, const std::string& text) {
  for (const std::string& row : session.text()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// The registers whose colours the grey sets change, as the title screen leaves them.
struct ColourRegister {
  unsigned index;
  DacColour colour;
  DacColour grey;
};
// Registers 9 and 11 hold the same value in both columns and so cannot tell the sets apart; they
// check that grey leaves them alone. The other five differ.
constexpr ColourRegister colourRegisters[] = {
    {3, {21, 63, 21}, {0, 0, 0}},     {4, {58, 15, 15}, {60, 60, 60}},  {8, {48, 39, 26}, {46, 46, 46}},
    {9, {36, 39, 24}, {36, 39, 24}},  {10, {40, 40, 41}, {50, 50, 50}}, {11, {44, 42, 20}, {44, 42, 20}},
    {12, {48, 50, 48}, {61, 61, 61}},
};

// BadArgument is only a detour: after the key it must end with the colour set, like Colour. Sorry
// is the one outcome that ends the session.
enum class Outcome { Colour, Grey, BadArgument, Sorry };

TEST(StartUp, MachineAndCommandLineChooseTheColours) {
  struct Case {
    const char* tail;
    std::uint8_t displayCode;
    std::uint8_t stateFlags;
    Outcome outcome;
  };
  // Leading blanks are skipped, one '/' or '-' is optional, and the next letter alone decides, in
  // either case: "   /gX" is grey, while " //m" fails on its second slash. A switch with no
  // letter, even before a carriage return, counts as none. On a colour display, state bits 0x02
  // and 0x04 each force grey and 0x01 does not. The last row shows that a refused display wins
  // over a valid switch.
  const Case cases[] = {
      {"", displayVgaColour, 0, Outcome::Colour},
      {" /m", displayVgaColour, 0, Outcome::Grey},
      {" -M", displayVgaColour, 0, Outcome::Grey},
      {" g", displayVgaColour, 0, Outcome::Grey},
      {"   /gX", displayVgaColour, 0, Outcome::Grey},
      {" -G and more", displayVgaColour, 0, Outcome::Grey},
      {" /", displayVgaColour, 0, Outcome::Colour},
      {"    ", displayVgaColour, 0, Outcome::Colour},
      {" /\r", displayVgaColour, 0, Outcome::Colour},
      {" /x", displayVgaColour, 0, Outcome::BadArgument},
      {" -x", displayVgaColour, 0, Outcome::BadArgument},
      {" //m", displayVgaColour, 0, Outcome::BadArgument},
      {" m", displayVgaMonochrome, 0, Outcome::Grey},
      {"", displayVgaMonochrome, 0, Outcome::Grey},
      {"", displayVgaColour, 0x02, Outcome::Grey},
      {"", displayVgaColour, 0x04, Outcome::Grey},
      {"", displayVgaColour, 0x01, Outcome::Colour},
      {"", 0, 0, Outcome::Sorry},
      {" /m", 0x0B, 0, Outcome::Sorry},
  };
  for (const Case& entry : cases) {
    // The cases share the same assertions, so the failure message has to name the case.
    const std::string what = "'" + std::string(entry.tail) + "' on display " + std::to_string(entry.displayCode) +
                             " with state " + std::to_string(entry.stateFlags);
    // A new folder and book for each case, so nothing a session writes there reaches the next one.
    TemporaryFolder folder;
    copySampleBook(folder.path());
    SessionOptions options;
    options.commandTail = entry.tail;
    options.machine.displayCode = entry.displayCode;
    options.machine.miscStateFlags = entry.stateFlags;
    ReaderSession session(folder.path().string(), sampleEdition(), options);
    if (entry.outcome == Outcome::Sorry) {
      ASSERT_TRUE(session.ended()) << what;
      EXPECT_EQ(session.exitCode(), 1) << what;
      EXPECT_TRUE(screenShows(session, sorryLine)) << what;
      EXPECT_EQ(session.beeps(), 0U) << what;
      // An ended session has no title screen or palette to check.
      continue;
    }
    ASSERT_FALSE(session.ended()) << what;
    // The title prompt must be absent until the key is struck; the run below supplies that key,
    // and the case then passes through the same checks as a good start.
    if (entry.outcome == Outcome::BadArgument) {
      EXPECT_TRUE(screenShows(session, "Bad argument - strike any key . . .")) << what;
      EXPECT_FALSE(screenShows(session, secondPrompt)) << what;
      EXPECT_EQ(session.beeps(), 1U) << what;
      session.run("a");
    }
    EXPECT_TRUE(screenShows(session, secondPrompt)) << what;
    const bool grey = entry.outcome == Outcome::Grey;
    for (const ColourRegister& colourRegister : colourRegisters) {
      EXPECT_EQ(session.machine().video().dac[colourRegister.index], grey ? colourRegister.grey : colourRegister.colour)
          << what << ", DAC " << colourRegister.index;
    }
    // Past the picture to reading.
    session.run("a a");
    // Register 5 is checked only here, after the picture, to show that the choice also holds for
    // the reading colours: 42 per component in colour, 60 in grey.
    const DacColour readingDac5 = grey ? DacColour{60, 60, 60} : DacColour{42, 42, 42};
    EXPECT_EQ(session.machine().video().dac[5], readingDac5) << what;
  }
}

}  // namespace
}  // namespace txr::testing
