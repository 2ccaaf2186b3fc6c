// txr314-window: the reader in a window of its own, with the book's font, scan-line
// scrolling and the picture, started in the folder that holds the book files.
#include "platform/window/window_platform.h"
#include "programs/reader_main.h"

int main(int argc, char** argv) {
  const auto edition = txr::compiledEdition("txr314-window");
  if (!edition) return 2;
  txr::WindowPlatform window(txr::WindowOptions{});
  txr::Platform platform = window.platform();
  return txr::runInteractiveReader(platform, *edition, txr::dosCommandTail(argc, argv));
}
