// txr314: the reader in a terminal, started in the folder that holds the book files.
#include "platform/terminal/terminal_platform.h"
#include "programs/reader_main.h"

int main(int argc, char** argv) {
  const auto edition = txr::compiledEdition("txr314");
  if (!edition) return 2;
  txr::TerminalPlatform terminal(txr::terminalOptionsFromEnvironment());
  txr::Platform platform = terminal.platform();
  return txr::runInteractiveReader(platform, *edition, txr::dosCommandTail(argc, argv));
}
