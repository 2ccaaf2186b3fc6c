/*
 * Runs a command in a detached tmux session and lets a test type into it and read its screen. Each
 * pane has a tmux server of its own, started by the constructor and killed by the destructor, and
 * all its methods reach that server through one shell command line. The program draws in its own
 * time, so tests poll for the expected screen instead of reading it once.
 */
#include "support/tmux_pane.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace txr::testing {
namespace {

constexpr auto pollInterval = std::chrono::milliseconds(20);

std::string withoutFinalNewline(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a zero timeout. A
// slow test of it can overrun the limit.
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(pollInterval);
  }
  return true;
}

// The exit status is dropped: a command that cannot start and one that prints nothing both give an
// empty string.
std::string commandOutput(const std::string& shellCommand) {
  std::string output;
  FILE* pipe = ::popen(shellCommand.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer{};
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), count);
  ::pclose(pipe);
  return output;
}

// Within single quotes sh takes everything literally except the quote itself, which has to close
// the string, be escaped and open it again: it's becomes 'it'\''s'.
std::string shellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

bool TmuxPane::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxPane::TmuxPane(const std::string& shellCommand, unsigned columns, unsigned rows,
                   const std::vector<std::string>& environment) {
  static std::atomic<unsigned> counter{0};
  // The process number separates test programs running side by side, the counter the panes within
  // one of them.
  server_ = "txr-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  std::string arguments = "new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows);
  for (const std::string& entry : environment) arguments += " -e " + shellQuoted(entry);
  // Quoted as one word, the whole command line reaches tmux as a single argument.
  tmux(arguments + " " + shellQuoted(shellCommand));
}

// Killing the server also ends the session, and no other pane shares it.
TmuxPane::~TmuxPane() { tmux("kill-server"); }

// The empty configuration keeps personal tmux settings out of the tests. Error output is thrown
// away, so a failed command looks like an empty answer.
std::string TmuxPane::tmux(const std::string& arguments) const {
  // A test run inside tmux must not reach the developer's own server.
  return commandOutput("env -u TMUX tmux -L " + server_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

std::string TmuxPane::capture(bool colours) const { return tmux(colours ? "capture-pane -p -e -N" : "capture-pane -p"); }

namespace {

// Trailing blanks go, but an empty row stays as an empty string, so the entries keep their row
// positions.
std::vector<std::string> linesOf(const std::string& capture) {
  std::vector<std::string> lines;
  std::istringstream text(capture);
  for (std::string line; std::getline(text, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<std::string> TmuxPane::rows() const { return linesOf(capture()); }

// With -J a line that the terminal wrapped comes back as one entry, where rows() gives one for
// each screen row.
std::vector<std::string> TmuxPane::lines() const { return linesOf(tmux("capture-pane -p -J")); }

// With colours on, the capture contains escape sequences, so expected text must include any that
// fall inside it.
bool TmuxPane::waitFor(std::string_view expected, bool colours, std::chrono::milliseconds timeout) const {
  return pollUntil([&] { return capture(colours).find(expected) != std::string::npos; }, timeout);
}

// The keys are not quoted, so "Down Enter" is sent as two keys; a key that is special to the shell
// needs quoting by the caller.
void TmuxPane::sendKeys(const std::string& keys) const { tmux("send-keys " + keys); }

void TmuxPane::sendBytes(std::string_view bytes) const {
  std::string arguments = "send-keys -H";
  std::array<char, 4> hex{};
  for (const char c : bytes) {
    // The cast matters for bytes from 0x80 up: a negative char would print as ffffffe9 instead of
    // e9. Two digits and the final zero fit the buffer.
    std::snprintf(hex.data(), hex.size(), "%02x", static_cast<unsigned char>(c));
    arguments += ' ';
    arguments += hex.data();
  }
  tmux(arguments);
}

// The text passes through a named buffer, filled first and deleted by -d once it is pasted.
void TmuxPane::paste(std::string_view text) const {
  tmux("set-buffer -b txr " + shellQuoted(text));
  tmux("paste-buffer -d -b txr");
}

// The format is quoted because tmux formats contain # and braces; the newline tmux adds is removed
// so that the value compares directly.
std::string TmuxPane::query(const std::string& format) const {
  return withoutFinalNewline(tmux("display-message -p " + shellQuoted(format)));
}

void TmuxPane::resize(unsigned columns, unsigned rows) const {
  tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

}  // namespace txr::testing
