// txr314: the reader in a terminal, in the book folder its first argument names or in the
// current folder.
#include "platform/terminal/terminal_platform.h"
#include "programs/reader_main.h"
#include "startup/startup.h"

int main(int argc, char** argv) {
  const auto line = txr::readerCommandLine({"txr314", "in a terminal"}, argc, argv);
  if (!line) return 0;
  txr::TerminalOptions options = txr::terminalOptionsFromEnvironment();
  options.folder = line->bookFolder;
  txr::TerminalPlatform terminal(std::move(options));
  txr::Platform platform = terminal.platform();
  const auto edition = txr::bookEdition("txr314", platform.files, line->bookFolder);
  if (!edition) return txr::exitDamagedEdition;
  const int exitCode = txr::runInteractiveReader(platform, *edition, line->commandTail);
  if (exitCode == txr::exitUnsuitableMachine) terminal.explainRefusal();
  return exitCode;
}
