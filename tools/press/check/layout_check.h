// The layout check of one book at one setting: the help page, and a walk from chapter 1 to
// the end of the book by PgDn that tries the reader's other ways through the text at every
// screen and compares what they show with reading forward.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "press/check/book_walk.h"

namespace txr::press {

// Quick: the help page, every checkpoint's seek against reading forward, and the last line
// shown at the end of the book. Whole: also PgUp, Up, Down, Home, End and the redisplay at
// every screen, notes hidden at tops inside notes, and every way to the end of the book.
enum class CheckScope : std::uint8_t { Quick, Whole };

struct WalkCounts {
  std::size_t screens = 0;
  std::size_t lines = 0;
};

WalkCounts checkLayout(const std::string& folder, const Edition& edition, CheckSetting setting, CheckScope scope,
                       bool withHelpPage, std::vector<CheckFailure>& failures);

}  // namespace txr::press
