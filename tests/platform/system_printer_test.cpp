// This system's printers: a file stands in for a parallel port device, and a script for the
// print spooler's client, named by its path.
#include "platform/system_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temporary_folder.h"

namespace txr::testing {
namespace {

// A file that does not exist reads as an empty string, which the spooler test relies on before the
// job is written.
std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The span does not own its bytes. A temporary string passed here lives until the end of the full
// expression, long enough for a write call but not for a stored span.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class SystemPrinters : public ::testing::Test {
 protected:
  SystemPrinters() {
    // These are only paths; nothing is created, so every port starts without its device. Port
    // numbers start at 1, so ports[0] is port 1.
    for (unsigned port = 0; port < 4; ++port) devices.ports[port] = folder.file("lp" + std::to_string(port));
    devices.spoolerClient = folder.file("client");
  }
  // Writes a client that appends its input to the file "job" beside it and then exits with the
  // given status. It reads the job before it fails, so a refused job still shows up there. Calling
  // this again swaps the client between two closes.
  void client(int status) const {
    std::ofstream(devices.spoolerClient) << "#!/bin/sh\ncat >> \"$(dirname \"$0\")/job\"\nexit " << status << "\n";
    ::chmod(devices.spoolerClient.c_str(), 0755);
  }

  TemporaryFolder folder;
  PrinterDevices devices;
};

TEST_F(SystemPrinters, APortIsReadyOnlyWhenItsDeviceCanBeWrittenAndOpensWithoutCreatingIt) {
  SystemPrinter printer(devices);
  EXPECT_EQ(printer.status(1), 0x30);
  EXPECT_FALSE(printer.open(1));
  EXPECT_EQ(folder.entries().size(), 0U);
  std::ofstream(devices.ports[0]) << "before\n";
  EXPECT_EQ(printer.status(1), printerReady);
  EXPECT_EQ(printer.status(5), 0x30);
  ASSERT_TRUE(printer.open(1));
  EXPECT_TRUE(printer.write(bytesOf("line\r\n")));
  EXPECT_TRUE(printer.close());
  EXPECT_EQ(contents(devices.ports[0]), "before\nline\r\n") << "written after what the device had";
  EXPECT_FALSE(printer.write(bytesOf("x"))) << "closed";
}

TEST_F(SystemPrinters, TheSpoolerGetsTheJobInUtf8WithTheSystemsLineEnds) {
  client(0);
  SystemPrinter printer(devices);
  ASSERT_TRUE(printer.open(printSpooler));
  // The codes become UTF-8 characters: 0x82 is U+00E9, 0x9C is U+00A3 and 0xC4 is U+2500. Each CR
  // LF becomes a single LF, and both writes go out as one job.
  EXPECT_TRUE(printer.write(bytesOf("\"Caf\x82\" \x9C\xC4\r\n")));
  EXPECT_TRUE(printer.write(bytesOf("two\r\n")));
  EXPECT_EQ(contents(folder.file("job")), "") << "nothing before the close";
  EXPECT_TRUE(printer.close());
  EXPECT_EQ(contents(folder.file("job")), "\"Caf\u00E9\" \u00A3\u2500\ntwo\n");
}

TEST_F(SystemPrinters, AJobTheClientRefusesIsKeptForAnotherCloseOrDiscarded) {
  client(1);
  SystemPrinter printer(devices);
  ASSERT_TRUE(printer.open(printSpooler));
  printer.write(bytesOf("kept\r\n"));
  EXPECT_FALSE(printer.close());
  client(0);
  // Nothing is written again: the second close sends the text kept from the refused one.
  EXPECT_TRUE(printer.close());
  EXPECT_EQ(contents(folder.file("job")), "kept\nkept\n") << "the refused run had read it too";
  client(1);
  ASSERT_TRUE(printer.open(printSpooler));
  printer.write(bytesOf("dropped\r\n"));
  EXPECT_FALSE(printer.close());
  printer.discard();
  client(0);
  ASSERT_TRUE(printer.open(printSpooler));
  EXPECT_TRUE(printer.close());
  // "dropped" is there once, from the refused run; after the discard, the reopened job closes with
  // nothing to add.
  EXPECT_EQ(contents(folder.file("job")), "kept\nkept\ndropped\n");
}

TEST_F(SystemPrinters, WithoutItsClientTheSpoolerDoesNotOpen) {
  // Not written yet, not on PATH, no name, and a folder of that name.
  for (const std::string& client : {devices.spoolerClient, std::string("no-such-spooler-client"), std::string(),
                                    folder.path().string()}) {
    // The list holds its own copies of the strings, so changing the member does not alter the
    // names still to come.
    devices.spoolerClient = client;
    SystemPrinter printer(devices);
    EXPECT_FALSE(printer.open(printSpooler)) << client;
  }
}

}  // namespace
}  // namespace txr::testing
