// The reader's own texts that the tests look for, and helpers for the rows they expect.
#pragma once

#include <cstddef>
#include <string>

namespace txr::testing {

inline const std::string sorryLine = "  Sorry; this program needs a VGA display with a 386, 486, Pentium, or P6.";
inline const std::string firstPrompt = "Press F1 whenever you are not sure how to control this program;";
inline const std::string secondPrompt = "press any other key now to begin reading the book.";
inline const std::string quitItem = "Quit: forget all changes made in this session";

// What the reader says of a terminal too small for its screen.
inline std::string sizeLine(unsigned columns, unsigned rows) {
  return "The reader needs a terminal of at least 80 x 25 cells; this one has " + std::to_string(columns) + " x " +
         std::to_string(rows) + ".";
}

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }

inline std::string rightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace txr::testing
