// The replies are read by their shape alone, so that a terminal answering something unexpected
// changes nothing: numbers that do not parse count as 0.
#include "platform/terminal/terminal_probe.h"

#include <vector>

namespace txr {
namespace {

// The kitty graphics query: one RGB pixel sent for checking only, under an id of our own.
constexpr std::string_view kittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kittyReplyStart = "\x1b_Gi=31;";
constexpr std::string_view cellSizeQuery = "\x1b[16t";
constexpr std::string_view areaSizeQuery = "\x1b[14t";
// DECRQM for the synchronized update mode; the answer is CSI ? 2026 ; N $ y.
constexpr std::string_view synchronizedOutputQuery = "\x1b[?2026$p";
constexpr std::string_view attributesQuery = "\x1b[c";
constexpr unsigned sixelAttribute = 4;
constexpr unsigned cellSizeReport = 6;
constexpr unsigned areaSizeReport = 4;
constexpr unsigned synchronizedOutputMode = 2026;
// The mode is known and set (1), reset (2) or permanently set (3); 0 is unknown, 4 is
// permanently reset.
constexpr unsigned lastModeStateSupported = 3;

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

std::vector<unsigned> numbersOf(std::string_view text) {
  std::vector<unsigned> numbers{0};
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 100'000) {
      numbers.back() = numbers.back() * 10 + static_cast<unsigned>(c - '0');
    }
  }
  return numbers;
}

}  // namespace

bool TerminalIdentity::multiplexer() const {
  return startsWith(type, "screen") || startsWith(type, "tmux") || program == "tmux";
}

bool TerminalIdentity::linuxConsole() const { return startsWith(type, "linux"); }

std::string probeQueries(const TerminalIdentity& identity) {
  if (identity.linuxConsole()) return {};
  std::string queries;
  if (!identity.multiplexer()) queries += kittyQuery;
  queries += cellSizeQuery;
  queries += areaSizeQuery;
  queries += synchronizedOutputQuery;
  queries += attributesQuery;
  return queries;
}

void takeReply(std::string_view reply, TerminalAnswers& answers) {
  if (startsWith(reply, kittyReplyStart)) {
    if (startsWith(reply.substr(kittyReplyStart.size()), "OK")) answers.kittyGraphics = true;
    return;
  }
  if (reply.size() < 3 || !startsWith(reply, "\x1b[")) return;
  const char final = reply.back();
  if (reply[2] == '?' && final == 'c') {
    answers.attributesSeen = true;
    // The first number is the terminal's class; the attributes follow it.
    const std::vector<unsigned> numbers = numbersOf(reply.substr(3, reply.size() - 4));
    for (std::size_t i = 1; i < numbers.size(); ++i) {
      if (numbers[i] == sixelAttribute) answers.sixels = true;
    }
    return;
  }
  if (reply[2] == '?' && final == 'y' && reply[reply.size() - 2] == '$') {
    const std::vector<unsigned> numbers = numbersOf(reply.substr(3, reply.size() - 5));
    if (numbers.size() == 2 && numbers[0] == synchronizedOutputMode) {
      answers.synchronizedOutput = numbers[1] >= 1 && numbers[1] <= lastModeStateSupported;
    }
    return;
  }
  if (final != 't') return;
  const std::vector<unsigned> numbers = numbersOf(reply.substr(2, reply.size() - 3));
  if (numbers.size() != 3) return;
  if (numbers[0] == cellSizeReport) {
    answers.cellHeight = numbers[1];
    answers.cellWidth = numbers[2];
  } else if (numbers[0] == areaSizeReport) {
    answers.areaHeight = numbers[1];
    answers.areaWidth = numbers[2];
  }
}

}  // namespace txr
