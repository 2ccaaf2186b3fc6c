// What an etext says about itself: where the licence header of the big public-domain
// collections ends and their footer begins (their start and end marker lines), and the
// title, author and year of its header fields and opening lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace txr::press {

struct EtextFrame {
  std::size_t textBegin = 0;  // the first line after the start marker, or 0
  std::size_t textEnd = 0;    // the end marker's line (or a closing "End of ..." line), or the line count
};

struct EtextOpening {
  std::string title;  // empty when nothing was found
  std::string author;
  std::string year;
  std::size_t afterOpening = 0;  // the line after the opening's title, author, year and field lines
};

EtextFrame findEtextFrame(const std::vector<std::string_view>& lines);

// `openingEnd` is the first line after the opening (the first chapter heading, say).
EtextOpening readEtextOpening(const std::vector<std::string_view>& lines, const EtextFrame& frame,
                              std::size_t openingEnd);

}  // namespace txr::press
