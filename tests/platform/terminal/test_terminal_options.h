// The options of a terminal reader on one descriptor of a test's pseudo-terminal: no signal
// handlers of its own, since the test process owns those, and a scratch folder for its files.
#pragma once

#include <filesystem>

#include "platform/terminal/terminal_platform.h"

namespace txr {

inline TerminalOptions optionsFor(int fd, const char* terminalType = "xterm-256color",
                                  const char* colourTerm = "truecolor") {
  TerminalOptions options;
  options.inputFd = fd;
  options.outputFd = fd;
  options.terminalType = terminalType;
  options.colourTerm = colourTerm;
  options.folder = std::filesystem::temp_directory_path().string();
  options.handleSignals = false;
  return options;
}

}  // namespace txr
