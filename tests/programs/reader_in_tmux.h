// txr314 in a tmux pane, reading a private copy of the sample book. A wrapper script starts
// it and records its process id, its exit code and whether the terminal's input mode came
// back as it was before.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "programs/styled_cells.h"
#include "support/tmux_pane.h"
#include "support/temporary_folder.h"

namespace txr::testing {

struct ReaderLaunch {
  std::vector<std::string> arguments;
  std::string redirections;              // shell redirections of the reader, e.g. "> ../out.txt"
  std::vector<std::string> shellSetup;   // lines run before the reader, e.g. "export TERM=vt100"
  unsigned columns = 100;
  unsigned rows = 30;
  // Started as a job of a shell with job control, as from an interactive shell: a stop
  // stops it, and continueInForeground brings it back as `fg` does.
  bool asJob = false;
};

struct ReaderEnd {
  int exitCode = -1;
  bool terminalModeRestored = false;
};

// Where the reader's screen sits in a pane of that size: the top row and the left column.
struct ScreenOrigin {
  unsigned row = 0;
  unsigned column = 0;
};
ScreenOrigin screenOrigin(unsigned columns, unsigned rows);

class ReaderInTmux {
 public:
  // Copies the book and writes the scripts; the book may be changed before `start`.
  explicit ReaderInTmux(ReaderLaunch launch = {});

  const std::filesystem::path& book() const { return book_; }
  std::filesystem::path besideBook(const std::string& name) const { return folder_.path() / name; }
  void start();
  const TmuxPane& pane() const { return *pane_; }
  void resize(unsigned columns, unsigned rows);

  std::optional<ReaderEnd> end() const;
  std::optional<ReaderEnd> waitForEnd(std::chrono::milliseconds timeout = patience) const;
  std::optional<pid_t> readerPid() const;
  // A reader started as a job: whether it is stopped, and its continuation in the foreground.
  bool stopped() const;
  void continueInForeground() const;

  // The pane's rows that show the reader's screen, each cut to the screen's 80 columns and
  // without trailing blanks.
  std::vector<std::string> screenRows() const;
  // The reader's 25 rows of 80 cells with their looks.
  std::vector<StyledRow> styledScreen() const;
  // Polls until the reader's screen is `expected`; false when it was not within the timeout.
  bool waitForScreen(const std::vector<std::string>& expected, std::chrono::milliseconds timeout = patience) const;

 private:
  ReaderLaunch launch_;
  TemporaryFolder folder_;
  std::filesystem::path book_;
  std::unique_ptr<TmuxPane> pane_;
};

// The screen txrplay shows in a copy of the sample book after `script`, one string per row.
std::vector<std::string> headlessScreen(const std::string& script);
// The same in the book folder `book`.
std::vector<std::string> headlessScreen(const std::string& script, const std::filesystem::path& book);

}  // namespace txr::testing
