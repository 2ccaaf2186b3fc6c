// What the copy's tests share: a book read with its copy output going to the book folder or
// to stand-in printers, the lines a copy is expected to write, and the messages it shows.
#pragma once

#include <memory>
#include <string>

#include "support/config_files.h"
#include "support/screens.h"

namespace txr::testing {

// One line of copy output at the default left margin of 12.
inline std::string copiedLine(const std::string& text) { return std::string(12, ' ') + text + "\r\n"; }

inline std::string fileText(const std::string& path) {
  const std::vector<std::uint8_t> bytes = readFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// A book read on a machine of the test's choosing, past its title screen.
inline OpenBook openBookWith(const TestBookSpec& spec, SessionOptions options) {
  OpenBook open;
  open.book = std::make_unique<TestBook>(spec);
  writeConfigFile(open.book->files().file("TXR314.CNF"), settingsRecord({}));
  open.session = std::make_unique<ReaderSession>(open.book->folder(), open.book->edition(), std::move(options));
  open.session->run("Enter");
  return open;
}

inline TestBookSpec oneChapter(const TokenList& tokens) { return TestBookSpec{{}, {{"One", tokens}}, false}; }

inline bool shows(const ReaderSession& session, const std::string& text) {
  for (const std::string& row : session.text()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

inline const std::string fileMessage = "Cannot open the file; press any key";
inline const std::string printerMessage = "The printer is not working; press ENTER to retry, or ESCAPE to give up";

// The copy dialog's file line, chosen with Down, then Enter.
inline const std::string toFile = " Down Enter";

}  // namespace txr::testing
