// Header fields ("Title:", "Author:", "Release date:") come before the start marker or among
// the opening lines; the opening's own lines give a title (its first line), an author ("by X",
// or "by" alone with the name on the next line) and a year (a four-digit number). A field
// wins over the opening's lines, and the opening's year over the release date.
#include "press/plain/etext_opening.h"

#include <algorithm>
#include <optional>

#include "press/source/ascii_text.h"

namespace txr::press {
namespace {

constexpr std::size_t openingLines = 40;
// A line with a year that is no longer than this is taken for an imprint, not for text.
constexpr std::size_t shortLine = 30;

bool isStartMarker(std::string_view line) {
  const std::string upper = upperAscii(trimBlanks(line));
  if (upper.starts_with("*END*") && upper.find("SMALL PRINT") != std::string::npos) return true;
  return upper.starts_with("***") && upper.ends_with("***") && upper.find("START OF") != std::string::npos;
}

bool isEndMarker(std::string_view line) {
  const std::string upper = upperAscii(trimBlanks(line));
  return upper.starts_with("***") && upper.find("END OF") != std::string::npos;
}

// "End of the ... EBook of Emma, by Jane Austen", which the collections put before the marker.
bool isClosingLine(std::string_view line) {
  const std::string upper = upperAscii(trimBlanks(line));
  return upper.starts_with("END OF") && (upper.find("EBOOK") != std::string::npos || upper.find("ETEXT") != std::string::npos);
}

std::optional<std::string_view> fieldValue(std::string_view line, std::string_view name) {
  line = trimBlanks(line);
  if (line.size() < name.size() || upperAscii(line.substr(0, name.size())) != name) return std::nullopt;
  return trimBlanks(line.substr(name.size()));
}

// The header fields of the collections, which tell about the etext rather than open the book.
bool isField(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string name = upperAscii(trimBlanks(line.substr(0, colon)));
  for (const char* field : {"TITLE", "AUTHOR", "RELEASE DATE", "LANGUAGE", "EDITOR", "ILLUSTRATOR", "TRANSLATOR",
                            "CREDITS", "POSTING DATE", "LAST UPDATED", "MOST RECENTLY UPDATED", "ORIGINAL PUBLICATION",
                            "CHARACTER SET ENCODING", "PRODUCED BY"}) {
    if (name == field) return true;
  }
  return false;
}

// Lines that credit whoever made the etext, which are no title.
bool isCreditLine(std::string_view line) {
  const std::string upper = upperAscii(line);
  for (const char* credit : {"PRODUCED BY", "PREPARED BY", "TRANSCRIBED", "DIGITIZED", "SCANNED BY", "[ILLUSTRATION"}) {
    if (upper.find(credit) != std::string::npos) return true;
  }
  return false;
}

std::string firstYear(std::string_view line) {
  for (std::size_t p = 0; p + 4 <= line.size(); ++p) {
    const std::string_view digits = line.substr(p, 4);
    const bool alone = (p == 0 || !std::isdigit(static_cast<unsigned char>(line[p - 1]))) &&
                       (p + 4 == line.size() || !std::isdigit(static_cast<unsigned char>(line[p + 4])));
    if (alone && (digits[0] == '1' || digits[0] == '2') &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      return std::string(digits);
    }
  }
  return {};
}

std::string authorName(std::string_view text) {
  text = trimBlanks(text);
  while (!text.empty() && (text.back() == '.' || text.back() == ',')) text = trimBlanks(text.substr(0, text.size() - 1));
  return std::string(text);
}

}  // namespace

EtextFrame findEtextFrame(const std::vector<std::string_view>& lines) {
  EtextFrame frame{0, lines.size()};
  const auto start = std::find_if(lines.begin(), lines.end(), isStartMarker);
  if (start != lines.end()) frame.textBegin = static_cast<std::size_t>(start - lines.begin()) + 1;
  for (std::size_t i = frame.textBegin; i < lines.size(); ++i) {
    if (!isEndMarker(lines[i])) continue;
    frame.textEnd = i;
    break;
  }
  std::size_t last = frame.textEnd;
  while (last > frame.textBegin && trimBlanks(lines[last - 1]).empty()) --last;
  if (last > frame.textBegin && isClosingLine(lines[last - 1])) frame.textEnd = last - 1;
  return frame;
}

EtextOpening readEtextOpening(const std::vector<std::string_view>& lines, const EtextFrame& frame,
                              std::size_t openingEnd) {
  EtextOpening fields;
  EtextOpening opening;
  std::string releaseYear;
  const auto readField = [&](std::string_view line) {
    if (const auto title = fieldValue(line, "TITLE:")) fields.title = std::string(*title);
    if (const auto author = fieldValue(line, "AUTHOR:")) fields.author = authorName(*author);
    if (const auto release = fieldValue(line, "RELEASE DATE:")) releaseYear = firstYear(*release);
  };
  for (std::size_t i = 0; i < frame.textBegin; ++i) {
    if (fields.title.empty() || fields.author.empty() || releaseYear.empty()) readField(lines[i]);
  }
  const std::size_t end = std::min({openingEnd, frame.textEnd, frame.textBegin + openingLines});
  std::size_t afterOpening = frame.textBegin;
  bool authorFollows = false;
  bool otherText = false;  // a line that told nothing about the book came
  for (std::size_t i = frame.textBegin; i < end; ++i) {
    const std::string_view line = trimBlanks(lines[i]);
    if (line.empty()) continue;
    if (isField(line)) {
      readField(line);
      if (!otherText) afterOpening = i + 1;
      continue;
    }
    bool told = true;
    const std::string upper = upperAscii(line);
    if (authorFollows) {
      opening.author = authorName(line);
      authorFollows = false;
    } else if (upper == "BY") {
      authorFollows = opening.author.empty();
    } else if (upper.starts_with("BY ")) {
      if (opening.author.empty()) opening.author = authorName(line.substr(3));
    } else if (opening.title.empty() && !isCreditLine(line)) {
      opening.title = std::string(line);
    } else {
      told = isCreditLine(line);
    }
    if (opening.year.empty()) {
      opening.year = firstYear(line);
      told = told || (!opening.year.empty() && line.size() <= shortLine);
    }
    otherText = otherText || !told;
    if (!otherText) afterOpening = i + 1;
  }
  return {fields.title.empty() ? opening.title : fields.title, fields.author.empty() ? opening.author : fields.author,
          opening.year.empty() ? releaseYear : opening.year, afterOpening};
}

}  // namespace txr::press
