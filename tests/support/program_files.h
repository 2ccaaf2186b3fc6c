// Where the build put the programs and the sample book, a program run for its exit code and
// output, and the sample edition's texts as the terminal shows them.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "book/edition.h"

namespace txr::testing {

// A program of the build, by its name: txr314, txr314-window, txrplay or txrpress.
std::filesystem::path programPath(std::string_view name);

struct ProgramRun {
  int exitCode = -1;   // -1 when it did not exit by itself
  std::string output;  // standard output and standard error together
};
// Runs a program of the build through sh with `arguments`, quoted for sh by the caller.
ProgramRun runProgram(std::string_view name, const std::string& arguments);
std::filesystem::path sampleBookFolder();
// Copies the sample book's files (the three book files and edition.txt) into `folder`.
void copySampleBook(const std::filesystem::path& folder);
const Edition& sampleEdition();

// Fixed-width edition text in UTF-8, through the character set.
std::string editionText(std::span<const std::uint8_t> codes);

}  // namespace txr::testing
