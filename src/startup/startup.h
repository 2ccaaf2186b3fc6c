// The program from start to end: the machine check, the command line, the set-up, the title
// screen and loading, the hand-over to reading, and every way out.
#pragma once

#include <string_view>

namespace txr {

struct Reader;

inline constexpr int exitUnsuitableMachine = 1;
// A book file missing or unreadable: the message has been shown, and a shell or script sees
// the failure too rather than a success.
inline constexpr int exitBookUnreadable = 1;

// How a run ends: through an exit path or a loading failure with the process's exit code, or
// with the input ended while the reader waited (a headless script used up), when no exit
// path has run and the screen stands as it was at that wait.
struct RunResult {
  int exitCode = 0;
  bool inputEnded = false;
};

// Runs the reader to its end. `commandTail` is the text after the program name, as DOS hands
// it over.
RunResult runReader(Reader& reader, std::string_view commandTail);

// Hands the layout its command loop and the command loop the title hand-over and the main
// key map; runReader does it first, and so must a caller that drives the layout itself.
void connectLayers(Reader& reader);

// The console form of a failure: the message, " - strike any key . . .", a beep and a wait.
void errorPause(Reader& reader, std::string_view message);

enum class CommandLineSwitch { None, Monochrome, Bad };
CommandLineSwitch parseCommandTail(std::string_view tail);

}  // namespace txr
