// What every reader program does around its backend: read its command line (--help,
// --version, the book folder and the DOS command tail), take the folder's edition or the one
// compiled in, and run one reader to its end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/edition.h"
#include "platform/platform.h"

namespace txr {

struct ReaderCommandLine {
  enum class Request : std::uint8_t { Read, Usage, Version };
  Request request = Request::Read;
  // The first argument when it names an existing folder (other than "/"), else the current
  // folder.
  std::string bookFolder = ".";
  // The arguments after the folder, each after a blank, as DOS hands the command tail over.
  std::string commandTail;
};

// --help or --version anywhere asks for the usage or the version instead of a reader.
ReaderCommandLine parseReaderCommandLine(const std::vector<std::string>& arguments);

// A reader program as its usage presents it: "txr314" and "the reader in a terminal".
struct ReaderProgram {
  const char* name;
  const char* summary;
};

// The command line of `main`. Nothing when it asked for the usage or the version, which are
// then written to standard output: the program ends there with exit code 0.
std::optional<ReaderCommandLine> readerCommandLine(const ReaderProgram& program, int argc, char** argv);

// The edition the book in `files` is presented with: the folder's edition file, else the one
// compiled in. Nothing, after saying on standard error what is wrong and where (the folder's
// name is `folderName`), when the one found is damaged: the program ends with
// exitDamagedEdition.
inline constexpr int exitDamagedEdition = 1;
std::optional<Edition> bookEdition(const char* programName, FileSystem& files, std::string_view folderName);

// Runs a reader of the book in the platform's folder and returns the exit code.
int runInteractiveReader(Platform& platform, const Edition& edition, const std::string& commandTail);

}  // namespace txr
