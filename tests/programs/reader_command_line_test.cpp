// The reader programs' command line: a first argument that names a folder is the book folder
// and the rest the DOS command tail; --help and --version, answered by every program.
#include "programs/reader_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/program_files.h"
#include "support/temporary_folder.h"

namespace txr::testing {
namespace {

using ::testing::StartsWith;
using Request = ReaderCommandLine::Request;

TEST(ReaderCommandLine, AFirstArgumentThatNamesAFolderIsTheBookFolder) {
  TemporaryFolder scratch;
  const std::string book = scratch.file("book");
  const std::string file = scratch.file("notes.txt");
  // Only "book" becomes a folder and "notes.txt" a plain file; "missing" is never created, so the
  // table covers a path of each kind.
  std::filesystem::create_directory(book);
  std::ofstream(file) << "not a folder";
  struct Case {
    std::vector<std::string> arguments;
    Request request;
    std::string folder;
    std::string tail;
  };
  // Every argument that goes to the tail gets one blank in front and keeps its own, so "  /gX"
  // arrives with three. Only the first argument can be the folder: after "/m" the book's path is
  // plain tail text. "/" stays a switch although it names the root folder. Usage wins over Version
  // even when --help comes later, and both still fill in folder and tail.
  const Case cases[] = {
      {{}, Request::Read, ".", ""},
      {{book}, Request::Read, book, ""},
      {{book, "/m"}, Request::Read, book, " /m"},
      {{book, "  /gX", "more"}, Request::Read, book, "   /gX more"},
      {{"/m"}, Request::Read, ".", " /m"},
      {{"/"}, Request::Read, ".", " /"},
      {{"/m", book}, Request::Read, ".", " /m " + book},
      {{file, "/m"}, Request::Read, ".", " " + file + " /m"},
      {{scratch.file("missing")}, Request::Read, ".", " " + scratch.file("missing")},
      {{"--help"}, Request::Usage, ".", " --help"},
      {{book, "--version"}, Request::Version, book, " --version"},
      {{"/m", "--version", "--help"}, Request::Usage, ".", " /m --version --help"},
  };
  for (const Case& entry : cases) {
    std::string shown;
    // Brackets show where each argument begins and ends, which matters for those with blanks of
    // their own.
    for (const std::string& argument : entry.arguments) shown += "[" + argument + "]";
    const ReaderCommandLine line = parseReaderCommandLine(entry.arguments);
    EXPECT_EQ(line.request, entry.request) << shown;
    EXPECT_EQ(line.bookFolder, entry.folder) << shown;
    EXPECT_EQ(line.commandTail, entry.tail) << shown;
  }
}

// Runs the built programs themselves, not just the parser. The version output is compared whole,
// including its newline, whereas the help text is held only to its opening and to the line naming
// both switches.
TEST(ReaderCommandLine, EveryProgramAnswersHelpAndVersion) {
  for (const char* program : {"txr314", "txr314-window", "txrplay", "txrpress"}) {
    const ProgramRun version = runProgram(program, "--version");
    EXPECT_EQ(version.exitCode, 0) << program;
    EXPECT_EQ(version.output, std::string(program) + " " + TXR_VERSION + "\n") << program;
    const ProgramRun help = runProgram(program, "--help");
    EXPECT_EQ(help.exitCode, 0) << program;
    EXPECT_THAT(help.output, StartsWith(std::string("usage: ") + program + " ")) << program;
    EXPECT_THAT(help.output, ::testing::HasSubstr(program + std::string(" --help | --version"))) << program;
  }
}

}  // namespace
}  // namespace txr::testing
