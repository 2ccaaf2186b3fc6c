// Asking the terminal what it can show: the queries written once the screen is up, and what
// its replies say about pictures (sixels, the kitty graphics protocol), its cell size and
// synchronized updates.
#pragma once

#include <string>
#include <string_view>

namespace txr {

// The terminal as its environment names it: TERM and TERM_PROGRAM.
struct TerminalIdentity {
  std::string type;
  std::string program;
  // A multiplexer (tmux, screen) shows pictures only by its own means and takes unknown
  // command strings as window titles.
  bool multiplexer() const;
  bool linuxConsole() const;
};

struct TerminalAnswers {
  // The primary device attributes answer every query before them, so once they are in,
  // nothing more is coming.
  bool attributesSeen = false;
  bool sixels = false;
  bool kittyGraphics = false;
  unsigned cellWidth = 0;  // pixels, 0 while unknown
  unsigned cellHeight = 0;
  unsigned areaWidth = 0;  // the text area in pixels, 0 while unknown
  unsigned areaHeight = 0;
  // The terminal holds back what it is sent between the start and the end of a synchronized
  // update (mode 2026) and shows it at once.
  bool synchronizedOutput = false;
};

// What a synchronized update is written between.
inline constexpr std::string_view synchronizedUpdateStart = "\x1b[?2026h";
inline constexpr std::string_view synchronizedUpdateEnd = "\x1b[?2026l";

// The queries for this terminal, the device attributes last; empty for a terminal that would
// show them as text (the Linux console).
std::string probeQueries(const TerminalIdentity& identity);

// Adds what one reply (a whole sequence from its Escape) says; other replies change nothing.
void takeReply(std::string_view reply, TerminalAnswers& answers);

}  // namespace txr
