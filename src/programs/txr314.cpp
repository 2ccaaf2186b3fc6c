// txr314: the reader in a terminal, started in the folder that holds the book files.
#include <cstdio>
#include <memory>
#include <string>

#include "core/reader.h"
#include "platform/terminal/terminal_platform.h"
#include "programs/compiled_edition.h"
#include "startup/edition_file.h"
#include "startup/startup.h"

int main(int argc, char** argv) {
  // The reader sees its command line as DOS hands it over: everything after the name.
  std::string commandTail;
  for (int i = 1; i < argc; ++i) {
    commandTail += ' ';
    commandTail += argv[i];
  }
  const txr::EditionParseResult edition = txr::parseEdition(txr::compiledEditionText);
  if (!edition.error.empty()) {
    std::fprintf(stderr, "txr314: the edition compiled in is damaged: %s\n", edition.error.c_str());
    return 2;
  }
  auto book = std::make_unique<txr::BookData>();
  txr::TerminalPlatform terminal(txr::terminalOptionsFromEnvironment());
  txr::Platform platform = terminal.platform();
  auto reader = std::make_unique<txr::Reader>(platform, edition.edition, *book);
  return txr::runReader(*reader, commandTail).exitCode;
}
