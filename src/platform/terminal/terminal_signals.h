// Puts the terminal back on every way out of the process: the terminating signals, the fatal
// ones (restore, then die of the signal as before), a stop from the keyboard or job control
// (restore, stop, and set the terminal up again on resumption), and exit(). Resizes and
// resumptions reach the main loop through a self-pipe.
#pragma once

#include <termios.h>

#include <string_view>

namespace txr::terminal_signals {

// What the self-pipe carries.
inline constexpr char resized = 'W';
inline constexpr char resumed = 'C';

// Installs the handlers once per process; returns the pipe's read end (-1 on failure).
int install();
// Puts the previous handlers back and closes the pipe.
void uninstall();

// The terminal state that every way out restores: the input mode to put back and the bytes
// that leave the reader's screen; and, for a resumption, the raw mode and the bytes that set
// the screen up again. Empty texts and a null mode mean nothing to do.
struct RestorePlan {
  int inputFd = -1;
  int outputFd = -1;
  const termios* originalMode = nullptr;
  const termios* rawMode = nullptr;
  std::string_view leaveScreen;
  std::string_view enterScreen;
};

void setRestorePlan(const RestorePlan& plan);
void clearRestorePlan();

}  // namespace txr::terminal_signals
