/*
 * Recognises a picture in a tmux pane by counting the different greys in a coloured capture. Each
 * colour escape sequence is cut into its numbers, and the foreground and background colours among
 * them are tested for grey. Waiting repeats the count on fresh captures until enough greys are
 * there at once.
 */
#include "support/picture_in_pane.h"

#include <set>
#include <string>
#include <vector>

namespace txr::testing {
namespace {

constexpr unsigned greysOfAPicture = 8;

// Cube entries with equal red, green and blue lie 36 + 6 + 1 = 43 apart: 16, 59, 102 and so on up
// to 231.
bool isXtermGrey(unsigned number) {
  // The grey ramp and the colour cube's six greys.
  return number >= 232 || (number >= 16 && (number - 16) % 43 == 0);
}

// "38;5;240" gives 38, 5, 240. Empty text or an empty field gives 0, as in the bare reset
// sequence. Only digits and semicolons may be passed, since nothing else is checked.
std::vector<unsigned> parametersOf(std::string_view text) {
  std::vector<unsigned> numbers{0};
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else {
      numbers.back() = numbers.back() * 10 + static_cast<unsigned>(c - '0');
    }
  }
  return numbers;
}

}  // namespace

unsigned greysIn(std::string_view colouredCapture) {
  std::set<std::string> greys;
  for (std::size_t at = colouredCapture.find("\x1b["); at != std::string_view::npos;
       at = colouredCapture.find("\x1b[", at + 1)) {
    const std::size_t end = colouredCapture.find_first_not_of("0123456789;", at + 2);
    // Sequences that end in another letter than m set no colours; npos means the capture stops
    // inside a sequence.
    if (end == std::string_view::npos || colouredCapture[end] != 'm') continue;
    const std::vector<unsigned> p = parametersOf(colouredCapture.substr(at + 2, end - at - 2));
    for (std::size_t i = 0; i + 2 < p.size(); ++i) {
      if (p[i] != 38 && p[i] != 48) continue;
      // The prefixes keep palette numbers and 24-bit levels apart, so index 240 and level 240
      // count as two greys.
      if (p[i + 1] == 5 && isXtermGrey(p[i + 2])) greys.insert("index " + std::to_string(p[i + 2]));
      if (p[i + 1] == 2 && i + 4 < p.size() && p[i + 2] == p[i + 3] && p[i + 3] == p[i + 4]) {
        greys.insert("level " + std::to_string(p[i + 2]));
      }
    }
  }
  return static_cast<unsigned>(greys.size());
}

bool waitForPicture(const TmuxPane& pane) {
  return pollUntil([&pane] { return greysIn(pane.capture(true)) >= greysOfAPicture; });
}

}  // namespace txr::testing
