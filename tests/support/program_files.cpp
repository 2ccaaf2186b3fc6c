/*
 * Finds the built programs and the sample book below the folder named by TXR_BUILD_DIR, and runs
 * or reads them for the tests. Every path starts from that variable, so without it each lookup
 * throws instead of testing some other build. A program runs through the shell with its output
 * collected, while the sample edition is parsed once and then shared.
 */
#include "support/program_files.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/character_set.h"
#include "startup/edition_file.h"
#include "support/tmux_pane.h"

namespace txr::testing {
namespace {

std::filesystem::path buildFolder() {
  const char* folder = std::getenv("TXR_BUILD_DIR");
  if (folder == nullptr) throw std::runtime_error("TXR_BUILD_DIR is not set; run the tests through ctest");
  return folder;
}

}  // namespace

std::filesystem::path programPath(std::string_view name) {
  const std::filesystem::path build = buildFolder();
  if (name == "txrpress") return build / "tools" / "press" / "txrpress";
  return build / "src" / "programs" / std::string(name);
}

// Only the program's path is quoted here; the arguments reach the shell as they are, so it splits
// and expands them. The 2>&1 comes last and merges both outputs in the order they are written.
ProgramRun runProgram(std::string_view name, const std::string& arguments) {
  const std::string command = shellQuoted(programPath(name).string()) + " " + arguments + " 2>&1";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  // A pipe that cannot be opened leaves exit code -1 and no output.
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), count);
  // The output is read to its end first; closing the pipe earlier could cut off a program that is
  // still writing.
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

std::filesystem::path sampleBookFolder() { return buildFolder() / "books" / "sample"; }

// Files already in the folder are overwritten, so a test can restore a book it has damaged. A
// missing source file throws.
void copySampleBook(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (const char* name : {"TXR314.DCO", "TXR314.TCO", "TXR314.PCO", "edition.txt"}) {
    std::filesystem::copy_file(sampleBookFolder() / name, folder / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

const Edition& sampleEdition() {
  // Initialised on the first call. If that throws, the static stays unset and the next call tries
  // again.
  static const Edition edition = [] {
    std::ifstream file(sampleBookFolder() / "edition.txt");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const EditionParseResult parsed = parseEdition(text);
    if (!parsed.error.empty()) throw std::runtime_error("the sample edition.txt: " + parsed.error);
    return parsed.edition;
  }();
  return edition;
}

// One code can become several UTF-8 bytes, so the result may be longer than the span; padding
// blanks are kept.
std::string editionText(std::span<const std::uint8_t> codes) {
  std::string text;
  for (const std::uint8_t code : codes) appendUtf8(text, unicodeOfCode(code));
  return text;
}

}  // namespace txr::testing
