// The copy sent to a printer: a file stands in for each parallel port device, and a client
// of the test's own, early on PATH, for the print spooler's.
#include "copy/copy_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "copy/copy_fixtures.h"

namespace txr::testing {
namespace {

const TokenList special{"\xA9", "caf\x82", "\xAA ", "x\xA0y", "\x9Cz", "\xC5", "end", ".|"};
// The bytes a port must get: quotation marks, the asterisk and the doubled line character are
// already replaced, while 0x82 and 0x9C keep their codes.
const std::string specialLine = copiedLine("\"Caf\x82\" x*y \x9Cz\xC4\xC4" "end.");
// Selects the row's three words; the copy dialog follows.
const std::string copyTheRow = "C Enter Right Right Enter";

// PATH belongs to the whole process, so the constructor puts the client's folder in front of it
// and the destructor restores it for the tests that follow.
class CopyToPrinter : public ::testing::Test {
 protected:
  CopyToPrinter() {
    // Only the paths are set here. No file is created, so all four ports start without a device.
    for (unsigned port = 0; port < 4; ++port) devices.ports[port] = devicesFolder.file("lp" + std::to_string(port));
    const char* path = std::getenv("PATH");
    // Copied into a string at once, because the pointer from getenv may not outlive the setenv
    // that follows.
    oldPath = path != nullptr ? path : "";
    ::setenv("PATH", (clientFolder.path().string() + ":" + oldPath).c_str(), 1);
  }
  ~CopyToPrinter() override { ::setenv("PATH", oldPath.c_str(), 1); }

  // Opening the stream creates the empty file. Ports count from 1 as in LPT1, the array from 0.
  void standInPort(unsigned port) const { std::ofstream(devices.ports[port - 1]).flush(); }
  std::string port(unsigned number) const { return fileText(devices.ports[number - 1]); }
  // A client that keeps what it is given, and ends with `status`.
  void standInClient(int status) const {
    const std::string path = clientFolder.file("lp");
    // The script saves its input beside itself and replaces what an earlier job left. It reads
    // everything before it exits, even with a failing status. The stream is a temporary, closed at
    // the end of this statement, since a file still open for writing cannot be executed.
    std::ofstream(path) << "#!/bin/sh\ncat > \"$(dirname \"$0\")/received\"\nexit " << status << "\n";
    ::chmod(path.c_str(), 0755);
  }
  std::string received() const { return fileText(clientFolder.file("received")); }

  OpenBook open() {
    SessionOptions options;
    options.machine.printers = devices;
    OpenBook book = openBookWith(oneChapter(special), options);
    reading = book.session->snapshot();
    return book;
  }

  TemporaryFolder devicesFolder;
  TemporaryFolder clientFolder;
  PrinterDevices devices;
  std::string oldPath;
  ScreenSnapshot reading;
};

TEST_F(CopyToPrinter, APortDeviceReceivesTheLinesAsTheyAre) {
  standInPort(2);
  OpenBook book = open();
  book.session->run(copyTheRow + " Right Enter");
  EXPECT_EQ(port(2), specialLine);
  EXPECT_EQ(book.session->snapshot(), reading);
  EXPECT_EQ(book.session->beeps(), 0U);
  EXPECT_FALSE(std::filesystem::exists(book.book->files().file("COPIED.001")));
}

TEST_F(CopyToPrinter, APortWithoutItsDeviceShowsTheMessageUntilEscape) {
  OpenBook book = open();
  // Two steps to the left pass PRN and wrap around to LPT4, which has no file behind it.
  book.session->run(copyTheRow + " Left Left Enter");
  EXPECT_TRUE(shows(*book.session, printerMessage)) << "LPT4";
  EXPECT_EQ(book.session->beeps(), 1U);
  book.session->run("x");
  EXPECT_TRUE(shows(*book.session, printerMessage)) << "any other key shows it again";
  EXPECT_EQ(book.session->beeps(), 2U);
  book.session->run("Esc");
  EXPECT_EQ(book.session->snapshot(), reading);
}

TEST_F(CopyToPrinter, EnterRetriesOnceTheDeviceIsThere) {
  OpenBook book = open();
  book.session->run(copyTheRow + " Enter");
  ASSERT_TRUE(shows(*book.session, printerMessage)) << "LPT1";
  // The device appears while the message is showing, so the Enter below must try the port anew and
  // still have the lines to send.
  standInPort(1);
  book.session->run("Enter");
  EXPECT_EQ(port(1), specialLine);
  EXPECT_EQ(book.session->snapshot(), reading);
}

TEST_F(CopyToPrinter, TheSpoolerReadsNoStatusAndGetsTheLinesInUtf8) {
  standInClient(0);
  OpenBook book = open();
  // No port is there: a status read for PRN would find its printer missing.
  book.session->run(copyTheRow + " Left Enter");
  // The spooler's text differs from a port's in two ways: 0x82, 0x9C and 0xC4 become their UTF-8
  // characters, and the line ends in a line feed without a carriage return.
  EXPECT_EQ(received(), std::string(12, ' ') + "\"Caf\u00E9\" x*y \u00A3z\u2500\u2500end.\n");
  EXPECT_EQ(book.session->snapshot(), reading);
  EXPECT_EQ(book.session->beeps(), 0U);
  // With WNOHANG, 0 would mean a client still running and a positive number one that had ended
  // without being waited for. Only -1 with ECHILD says that no child is left.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "the client has been waited for";
}

TEST_F(CopyToPrinter, AFailingSpoolerShowsTheMessageAndEnterHandsItTheJobAgain) {
  standInClient(1);
  OpenBook book = open();
  book.session->run(copyTheRow + " Left Enter");
  ASSERT_TRUE(shows(*book.session, printerMessage));
  standInClient(0);
  book.session->run("Enter");
  // Since the client overwrites its file on each run, this is the second job alone, and it must be
  // complete.
  EXPECT_EQ(received(), std::string(12, ' ') + "\"Caf\u00E9\" x*y \u00A3z\u2500\u2500end.\n");
  EXPECT_EQ(book.session->snapshot(), reading);
}

TEST_F(CopyToPrinter, WithoutTheSpoolersClientTheMessageShowsAndEscapeGivesUp) {
  OpenBook book = open();
  ::setenv("PATH", clientFolder.path().c_str(), 1);
  // PATH now holds nothing but the empty client folder, so an lp installed on the machine running
  // the test cannot be found either.
  book.session->run(copyTheRow + " Left Enter");
  EXPECT_TRUE(shows(*book.session, printerMessage));
  book.session->run("Esc");
  EXPECT_EQ(book.session->snapshot(), reading);
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(CopyToPrinter, TheDeviceChosenStaysForTheNextCopy) {
  OpenBook book = open();
  // Escape gives up the first copy, yet the step from LPT1 to PRN is kept and the second dialog
  // opens on PRN.
  book.session->run(copyTheRow + " Left Esc C Enter Enter");
  EXPECT_TRUE(shows(*book.session, "Copy text to printer: PRN "));
}

}  // namespace
}  // namespace txr::testing
