// txr314-window: the reader in a window of its own, with the book's font, scan-line
// scrolling and the picture, in the book folder its first argument names or in the current
// folder.
#include "platform/window/window_platform.h"
#include "programs/reader_main.h"

int main(int argc, char** argv) {
  const auto line = txr::readerCommandLine({"txr314-window", "in a window of its own"}, argc, argv);
  if (!line) return 0;
  txr::WindowOptions options;
  options.folder = line->bookFolder;
  txr::WindowPlatform window(std::move(options));
  txr::Platform platform = window.platform();
  const auto edition = txr::bookEdition("txr314-window", platform.files, line->bookFolder);
  if (!edition) return txr::exitDamagedEdition;
  return txr::runInteractiveReader(platform, *edition, line->commandTail);
}
