// txr314: the reader in a terminal, in the book folder its first argument names or in the
// current folder. The title picture is drawn by txr314-picture, found beside the program (in
// the build) or where it is installed.
#include <limits.h>
#include <unistd.h>

#include <array>
#include <string>

#include "platform/terminal/terminal_platform.h"
#include "programs/reader_main.h"
#include "startup/startup.h"

namespace {

std::string pictureProgram() {
  std::array<char, PATH_MAX> self{};
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length <= 0) return {};
  std::string folder(self.data(), static_cast<std::size_t>(length));
  folder.erase(folder.rfind('/') + 1);
  for (const char* place : {"txr314-picture", TXR_INSTALLED_PICTURE_PROGRAM}) {
    const std::string path = folder + place;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const auto line = txr::readerCommandLine({"txr314", "in a terminal"}, argc, argv);
  if (!line) return 0;
  txr::TerminalOptions options = txr::terminalOptionsFromEnvironment();
  options.folder = line->bookFolder;
  options.pictureProgram = pictureProgram();
  txr::TerminalPlatform terminal(std::move(options));
  txr::Platform platform = terminal.platform();
  const auto edition = txr::bookEdition("txr314", platform.files, line->bookFolder);
  if (!edition) return txr::exitDamagedEdition;
  const int exitCode = txr::runInteractiveReader(platform, *edition, line->commandTail);
  if (exitCode == txr::exitUnsuitableMachine) terminal.explainRefusal();
  return exitCode;
}
