// Shared by the press tests: temporary folders, pressing a source into one, and running the
// reader itself on the result to see what it shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "press/pipeline/book_press.h"
#include "support/program_files.h"
#include "support/temporary_folder.h"

namespace txr::press::testing {

using txr::testing::TemporaryFolder;

// The result of pressing a source, the error texts filled in when it was refused.
struct Pressed {
  std::optional<PressedBook> book;
  std::string error;  // "LINE:COLUMN: message" or the format's message
};

Pressed pressSource(const std::string& source, const std::optional<PictureImage>& picture = std::nullopt);
// Presses and writes the book files and the edition into `folder`; fails the test on a refusal.
PressedBook pressInto(const std::string& source, const std::string& folder,
                      const std::optional<PictureImage>& picture = std::nullopt);

// The reader's 25 displayed rows after the keys of `script` (key-script syntax).
std::vector<std::string> readerScreen(const std::string& folder, const std::string& script);

struct ReaderView {
  std::vector<std::string> text;
  std::vector<std::string> attributes;  // each row's attribute bytes as hexadecimal digit pairs
};
ReaderView readerView(const std::string& folder, const std::string& script);

// A source with the minimum header around `body`.
std::string withHeader(const std::string& body);

using CommandRun = txr::testing::ProgramRun;
// The build's txrpress with these arguments, quoted for sh by the caller.
CommandRun txrpress(const std::string& arguments);

std::string readTextFile(const std::string& path);
void writeTextFile(const std::string& path, const std::string& text);

}  // namespace txr::press::testing
