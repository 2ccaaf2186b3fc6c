// One tmux server with one detached pane, for running a program in a real terminal: keys and
// bytes typed into it, its screen read back with or without colours, its size changed.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace txr::testing {

// The text in single quotes, safe as one word for sh.
std::string shellQuoted(std::string_view text);
inline constexpr std::chrono::milliseconds patience = std::chrono::seconds(10);

// Asks `done` every few milliseconds until it says yes; false when the timeout passed first.
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = patience);
// Runs a command through sh and returns what it wrote to its standard output.
std::string commandOutput(const std::string& shellCommand);

class TmuxPane {
 public:
  static bool available();

  // Starts `shellCommand` in a pane of `columns` x `rows` with the given environment
  // ("NAME=value" entries).
  TmuxPane(const std::string& shellCommand, unsigned columns, unsigned rows,
           const std::vector<std::string>& environment = {});
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The pane's rows: without colours with trailing blanks removed; with colours as tmux's SGR
  // sequences and every cell.
  std::string capture(bool colours = false) const;
  std::vector<std::string> rows() const;
  // The pane's lines as written, with a line the terminal wrapped joined again and trailing
  // blanks removed.
  std::vector<std::string> lines() const;
  // Polls the pane until it shows `expected`; false when it did not within the timeout.
  bool waitFor(std::string_view expected, bool colours = false, std::chrono::milliseconds timeout = patience) const;
  // Keys by tmux's names ("PgDn", "F1", "a"), separated by blanks.
  void sendKeys(const std::string& keys) const;
  // Raw bytes, as a terminal would send them (mouse reports, for example).
  void sendBytes(std::string_view bytes) const;
  // Text pasted into the pane, all at once.
  void paste(std::string_view text) const;
  // A tmux format of the pane ("#{alternate_on}", "#{pane_fg}", ...).
  std::string query(const std::string& format) const;
  void resize(unsigned columns, unsigned rows) const;

 private:
  std::string tmux(const std::string& arguments) const;

  std::string server_;
};

}  // namespace txr::testing
