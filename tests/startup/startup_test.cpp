// Start-up as the program runs it: the machine check, the command line, the title screen,
// the loading failures, and the hand-over to reading.
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/screen_text.h"
#include "support/named_pipe.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

// Drives start-up through ReaderSession and looks at the screen, the colours, the beeps and the
// exit code. Constructing a session already runs start-up to its first wait or its end, so options
// must be set and book files damaged or replaced before that, and the first screen can be checked
// without a key. run() then plays further keys. The input-end tests also play their script on a
// HeadlessPlatform through runReader and compare what both machines show.
struct TailCase {
  const char* tail;
  CommandLineSwitch expected;
};

class CommandTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTail, OnlyTheFirstCharacterAfterBlanksAndOneSlashOrDashCounts) {
  EXPECT_EQ(parseCommandTail(GetParam().tail), GetParam().expected) << '"' << GetParam().tail << '"';
}

// In "  /gX" the blanks and one slash are skipped, g decides and X is ignored. In " //m" the
// second slash is itself the character that counts, so the switch is bad. A slash or dash with
// nothing after it is the same as no switch.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandTail,
    ::testing::Values(TailCase{"", CommandLineSwitch::None}, TailCase{"   ", CommandLineSwitch::None},
                      TailCase{" /", CommandLineSwitch::None}, TailCase{" -", CommandLineSwitch::None},
                      TailCase{" /m", CommandLineSwitch::Monochrome}, TailCase{" -M", CommandLineSwitch::Monochrome},
                      TailCase{" g", CommandLineSwitch::Monochrome}, TailCase{"  /gX", CommandLineSwitch::Monochrome},
                      TailCase{" /x", CommandLineSwitch::Bad}, TailCase{" //m", CommandLineSwitch::Bad},
                      TailCase{" mono", CommandLineSwitch::Monochrome}));

TestBookSpec oneScreen() { return TestBookSpec{{}, {{"One", repeated("word", 30) + TokenList{".|"}}}, false}; }

std::string screenRow(const ReaderSession& session, unsigned row) { return session.text()[row]; }

TEST(TitleScreen, ShowsTheEditionTextsInTheirBoxAndPromptsAfterLoading) {
  TestBook book(oneScreen());
  ReaderSession session(book.folder(), book.edition());
  // The tenth character is the blank that pads the nine of "Test Book"; the author is likewise
  // followed by five blanks to make sixteen.
  EXPECT_EQ(screenRow(session, 6).substr(35, 10), "Test Book ");
  EXPECT_EQ(screenRow(session, 8).substr(39, 2), "by");
  EXPECT_EQ(screenRow(session, 10).substr(32, 16), "Test Author     ");
  EXPECT_EQ(screenRow(session, 19).substr(38, 4), "2026");
  // The comparison runs to the end of the row, so leftovers of an earlier text behind the prompt
  // would fail it.
  EXPECT_EQ(screenRow(session, 23).substr(3), "Press F1 whenever you are not sure how to control this program;              ");
  EXPECT_EQ(screenRow(session, 24).substr(3, 50), "press any other key now to begin reading the book.");
  const ScreenSnapshot shown = session.snapshot();
  // Columns 20 and 21 of row 5 lie on either side of an edge of the box: 0x50 outside the text
  // area, 0x26 inside it, as at the title. A box drawn one column off changes one of them.
  EXPECT_EQ(cellAttribute(shown, 4, 19), 0x50U);
  EXPECT_EQ(cellAttribute(shown, 5, 20), 0x50U);
  EXPECT_EQ(cellAttribute(shown, 5, 21), 0x26U);
  EXPECT_EQ(cellAttribute(shown, 6, 35), 0x26U);
  EXPECT_EQ(cellAttribute(shown, 11, 60), 0x50U);
  EXPECT_EQ(cellAttribute(shown, 19, 38), 0x06U);
  EXPECT_EQ(cellAttribute(shown, 24, 3), 0x05U);
  EXPECT_EQ(cellAttribute(shown, 0, 0), 0x02U);
  // The loading line is covered completely by the second prompt.
  EXPECT_EQ(screenRow(session, 24).find("please wait"), std::string::npos);
}

TEST(TitleScreen, F1ShowsTheHelpPageOnceAndTheNextKeyStartsReading) {
  TestBook book(oneScreen());
  ReaderSession session(book.folder(), book.edition());
  session.run("F1");
  EXPECT_EQ(session.machine().video().displayedPage, 7);
  EXPECT_EQ(rowText(session.text(), 0, TestSettings{0, 0}), "Helpful row 1.");
  EXPECT_EQ(session.text()[24].substr(69, 10), "1.56 JUL95");
  // The second F1 counts as any other key: it leaves the help page on page 7 for the reading
  // screen on page 0.
  session.run("F1");
  EXPECT_EQ(session.machine().video().displayedPage, 0);
  EXPECT_EQ(rowText(session.text(), 0), "Word word word word word word word word word word word");
  // VGA colour components run from 0 to 63, so these two entries are a darker and a lighter mid
  // grey.
  EXPECT_EQ(session.machine().video().dac[2], (DacColour{30, 30, 30}));
  EXPECT_EQ(session.machine().video().dac[5], (DacColour{42, 42, 42}));
}

TEST(StartUp, AnUnsuitableDisplayGivesTheSorryLineAndExitCodeOne) {
  TestBook book(oneScreen());
  SessionOptions options;
  options.machine.displayCode = 0x04;
  ReaderSession session(book.folder(), book.edition(), options);
  // The session has ended without a key, so this failure does not wait; the exit code is looked at
  // after that is certain.
  ASSERT_TRUE(session.ended());
  EXPECT_EQ(session.exitCode(), exitUnsuitableMachine);
  EXPECT_EQ(screenRow(session, 1).substr(0, 74),
            "  Sorry; this program needs a VGA display with a 386, 486, Pentium, or P6.");
}

TEST(StartUp, ABadArgumentIsReportedAndStartUpGoesOn) {
  TestBook book(oneScreen());
  SessionOptions options;
  options.commandTail = " /x";
  ReaderSession session(book.folder(), book.edition(), options);
  EXPECT_EQ(screenRow(session, 0).substr(0, 35), "Bad argument - strike any key . . .");
  EXPECT_EQ(session.beeps(), 1U);
  // This key just dismisses the message. The title screen follows and still waits for a key of its
  // own.
  session.run("a");
  EXPECT_EQ(screenRow(session, 6).substr(35, 9), "Test Book");
}

struct MonochromeCase {
  const char* why;
  std::uint8_t displayCode;
  const char* tail;
};

class Monochrome : public ::testing::TestWithParam<MonochromeCase> {};

TEST_P(Monochrome, SelectsTheGreySets) {
  TestBook book(oneScreen());
  SessionOptions options;
  options.machine.displayCode = GetParam().displayCode;
  options.commandTail = GetParam().tail;
  ReaderSession session(book.folder(), book.edition(), options);
  // Enter leaves the title screen, so the colours checked are those loaded for reading.
  session.run("Enter");
  const VideoHardware& video = session.machine().video();
  EXPECT_EQ(video.dac[3], (DacColour{0, 0, 0})) << GetParam().why;
  EXPECT_EQ(video.dac[4], (DacColour{60, 60, 60})) << GetParam().why;
  // Entry 5 is {42, 42, 42} in the title screen test, which reads without a switch, so 60 here
  // shows that a different set was loaded.
  EXPECT_EQ(video.dac[5], (DacColour{60, 60, 60})) << GetParam().why;
  EXPECT_EQ(video.dac[8], (DacColour{46, 46, 46})) << GetParam().why;
  EXPECT_EQ(video.dac[12], (DacColour{61, 61, 61})) << GetParam().why;
}

// Each case leaves one way to the greys: the first has a monochrome display and an empty tail, the
// other two a colour display and a switch.
INSTANTIATE_TEST_SUITE_P(Ways, Monochrome,
                         ::testing::Values(MonochromeCase{"a monochrome display", displayVgaMonochrome, ""},
                                           MonochromeCase{"the /m switch", displayVgaColour, " /m"},
                                           MonochromeCase{"g after two blanks", displayVgaColour, "  /gX"}));

// A run whose input ends while the reader waits stops at that wait: the screen, the page
// shown, the video mode and the beeps stay as a session waiting there sees them, and no exit
// path runs.
struct InputEndCase {
  const char* where;
  const char* script;
  const char* tail = "";
  bool withPicture = false;
  bool readOnlyConfig = false;
};

// GoogleTest finds this function through the parameter's namespace and uses it to print a case;
// without it the struct would be shown as raw bytes.
void PrintTo(const InputEndCase& given, std::ostream* out) { *out << given.where; }

// Runs a reader on `machine` to its end, as txrplay does.
RunResult runToEnd(HeadlessPlatform& machine, const TestBook& book, std::string_view tail) {
  // The machine belongs to the caller, who inspects it after the run. The book data is declared
  // before the reader built on it, so it is destroyed after the reader.
  Platform platform = machine.platform();
  auto bookData = std::make_unique<BookData>();
  auto reader = std::make_unique<Reader>(platform, book.edition(), *bookData);
  return runReader(*reader, tail);
}

class InputEnd : public ::testing::TestWithParam<InputEndCase> {};

TEST_P(InputEnd, StopsTheRunAtTheWaitWithTheScreenAsItStood) {
  const InputEndCase& given = GetParam();
  TestBookSpec spec = oneScreen();
  // The picture has to be in the spec before the book is made from it.
  spec.withPicture = given.withPicture;
  TestBook book(spec);
  if (given.readOnlyConfig) {
    const std::string config = book.files().file("TXR314.CNF");
    writeConfigFile(config, settingsRecord({}));
    // The file is written first, then its permissions are replaced by read-only for the owner:
    // start-up can still read the settings, but saving them is refused.
    std::filesystem::permissions(config, std::filesystem::perms::owner_read);
  }
  SessionOptions options;
  options.commandTail = given.tail;
  ReaderSession waiting(book.folder(), book.edition(), options);
  waiting.run(given.script);
  // The script must leave the session at a wait; one that had ended would have no waiting screen
  // to compare with.
  ASSERT_FALSE(waiting.ended()) << given.where;

  // The same keys are played again on a second machine whose input then runs out. Both use the
  // same book folder, so a script that changed a file there would give this run a different start.
  HeadlessPlatform machine(book.folder(), parseInputScript(given.script).script);
  const RunResult run = runToEnd(machine, book, given.tail);
  EXPECT_TRUE(run.inputEnded) << given.where;
  EXPECT_FALSE(machine.returnedToShell()) << given.where;
  // Text and attributes are compared together, so a screen cleared or recoloured when the input
  // ends is noticed even where the characters agree.
  EXPECT_EQ((ScreenSnapshot{displayedText(machine.video()), displayedAttributes(machine.video())}), waiting.snapshot())
      << given.where;
  EXPECT_EQ(machine.video().displayedPage, waiting.machine().video().displayedPage) << given.where;
  EXPECT_EQ(machine.video().mode, waiting.machine().video().mode) << given.where;
  EXPECT_EQ(machine.beepCount(), waiting.beeps()) << given.where;
}

// The same Enter stops at different waits: at the title picture when the book has one, otherwise
// at the reading screen. The last two cases need the read-only configuration file, since a save
// that succeeded would show no refusal to wait at.
INSTANTIATE_TEST_SUITE_P(
    Waits, InputEnd,
    ::testing::Values(InputEndCase{"the bad argument's pause", "", " /x"},
                      InputEndCase{"the title screen", ""},
                      InputEndCase{"the help page on the title screen", "F1"},
                      InputEndCase{"the title picture", "Enter", "", true},
                      InputEndCase{"the reading screen", "Enter"},
                      InputEndCase{"the help command", "Enter F1"},
                      InputEndCase{"the 0 prefix", "Enter 0"},
                      InputEndCase{"the exit menu", "Enter Esc Down"},
                      InputEndCase{"the margins dialog", "Enter M Right"},
                      InputEndCase{"the message of a refused save", "Enter S", "", false, true},
                      InputEndCase{"the message of a refused save on exit", "Enter E Enter", "", false, true}));

TEST(InputEnd, AnExitIsNoInputEnd) {
  TestBook book(oneScreen());
  // Esc opens the exit menu and Enter takes the entry selected at first. The script is used up
  // here as well, yet the run ends through the menu, so it must not count as an input end.
  HeadlessPlatform machine(book.folder(), parseInputScript("Enter Esc Enter").script);
  const RunResult run = runToEnd(machine, book, "");
  EXPECT_FALSE(run.inputEnded);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(machine.returnedToShell());
}

struct LoadingCase {
  const char* what;
  // A plain function pointer, to which only lambdas without captures convert; the book to damage
  // therefore comes in as the argument.
  void (*damage)(const TestBook& book);
  const char* message;
};

class LoadingFailure : public ::testing::TestWithParam<LoadingCase> {};

TEST_P(LoadingFailure, ShowsItsMessageBeepsWaitsAndEndsWithTheFailuresCode) {
  TestBook book(oneScreen());
  // The damage has to come before the session, whose constructor already loads the files.
  GetParam().damage(book);
  ReaderSession session(book.folder(), book.edition());
  // The reader is still waiting at its message; the key played below is what ends the run.
  EXPECT_FALSE(session.ended());
  const std::string expected = std::string(GetParam().message) + " - strike any key . . .";
  EXPECT_NE(session.text()[0].find(expected), std::string::npos) << GetParam().what << ": " << session.text()[0];
  EXPECT_EQ(session.beeps(), 1U);
  session.run("a");
  EXPECT_TRUE(session.ended());
  EXPECT_EQ(session.exitCode(), exitBookUnreadable);
  // Unlike an exit through the menu, a loading failure ends the run without the return to the
  // shell.
  EXPECT_FALSE(session.machine().returnedToShell());
}

// A missing file fails at opening. One cut to 600 bytes still opens and fails while being read,
// hence the other message.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadingFailure,
    ::testing::Values(
        LoadingCase{"no book file", [](const TestBook& book) { std::filesystem::remove(book.files().file("TXR314.DCO")); },
                    "Cannot open TXR314.DCO"},
        LoadingCase{"no stream file",
                    [](const TestBook& book) { std::filesystem::remove(book.files().file("TXR314.TCO")); },
                    "Cannot open TXR314.TCO"},
        LoadingCase{"a book file cut short",
                    [](const TestBook& book) { std::filesystem::resize_file(book.files().file("TXR314.DCO"), 600); },
                    "Error reading TXR314.DCO"}));

struct PipeCase {
  const char* file;
  unsigned row;
  const char* shown;  // on that row, once start-up has come to its first wait
};

class PipeInPlaceOfAFile : public ::testing::TestWithParam<PipeCase> {};

// No file is read at start-up unless it is a regular file: a pipe would wait for a writer
// for good, and the terminal could not even be interrupted.
TEST_P(PipeInPlaceOfAFile, NeverHoldsUpStartUp) {
  const PipeCase& given = GetParam();
  TestBook book(oneScreen());
  // The regular file has to go first, because a named pipe can't be created under a name that
  // exists.
  std::filesystem::remove(book.files().file(given.file));
  const NamedPipe pipe(book.files().file(given.file));
  ReaderSession session(book.folder(), book.edition());
  EXPECT_FALSE(pipe.hadToReleaseAWaiter()) << given.file;
  EXPECT_NE(session.text()[given.row].find(given.shown), std::string::npos) << given.file << ": " << session.text()[given.row];
  // Two keys carry the run past its first wait. The path must still be a pipe afterwards, so
  // nothing on the way may have replaced it with a regular file.
  session.run("a a");
  EXPECT_EQ(std::filesystem::status(book.files().file(given.file)).type(), std::filesystem::file_type::fifo);
}

// A pipe for the DCO or TCO file gives the same message as a missing one. For the PCO file
// start-up goes on to the title prompt, and for the CNF file it stops at a notice of its own on
// row 2.
INSTANTIATE_TEST_SUITE_P(
    Files, PipeInPlaceOfAFile,
    ::testing::Values(PipeCase{"TXR314.DCO", 0, "Cannot open TXR314.DCO - strike any key . . ."},
                      PipeCase{"TXR314.TCO", 0, "Cannot open TXR314.TCO - strike any key . . ."},
                      PipeCase{"TXR314.PCO", 24, "press any other key now to begin reading the book."},
                      PipeCase{"TXR314.CNF", 2, "Cannot access configuration file TXR314.CNF; press any key"}));

}  // namespace
}  // namespace txr::testing
