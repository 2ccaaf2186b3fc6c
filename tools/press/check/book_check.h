// The check of a pressed book with the reader itself: the layout check at each margin
// setting and notes mode, its failures with their places, and how long it took.
#pragma once

#include <string>
#include <vector>

#include "book/edition.h"
#include "press/check/layout_check.h"

namespace txr::press {

struct CheckReport {
  std::vector<CheckFailure> failures;
  std::size_t settings = 0;
  std::size_t screens = 0;
  std::size_t lines = 0;  // of the book, at the narrowest setting checked
  double seconds = 0;
};

// Quick: the default margins and notes mode. Whole: margins 0/0, 12/12 and 19/19 in each
// notes mode, side by side.
CheckReport checkBook(const std::string& folder, const Edition& edition, CheckScope scope);

// One line per failure (at most `limit`, then how many more), then a summary line.
std::string describeReport(const CheckReport& report, std::size_t limit);

}  // namespace txr::press
