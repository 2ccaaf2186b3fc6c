// A word longer than the width is cut at the width; the notice leaves out what is unknown.
#include "press/source/imported_edition.h"

#include <optional>

#include "platform/character_set.h"
#include "press/source/ascii_text.h"

namespace txr::press {
namespace {

// Fits the title, author and year of an imported book to their widths and writes a closing notice
// from the results. shortenAtWord does the cutting, and importedEdition adds a warning where one
// of the three lost more than its outer blanks. The notice uses the shortened texts, so they must
// be fitted before it; without a title it names no author either.
std::string closingLine(const EditionTexts& edition) {
  if (edition.title.empty()) return "You have been reading this book.";
  if (edition.author.empty()) return "You have been reading " + edition.title + ".";
  return "You have been reading " + edition.title + ", by " + edition.author + ".";
}

}  // namespace

std::string shortenAtWord(std::string_view text, unsigned width) {
  text = trimBlanks(text);
  // A text for which textWidth gives no width counts as one too wide, so it goes through the loop
  // below.
  if (textWidth(text).value_or(width + 1) <= width) return std::string(text);
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string candidate = out.empty() ? std::string(text.substr(start, end - start))
                                              : out + " " + std::string(text.substr(start, end - start));
    // At width 10, "The Old Curiosity Shop" grows to "The Old" (7) and stops there, as the next
    // word makes 17.
    if (textWidth(candidate).value_or(width + 1) > width) break;
    out = candidate;
    start = end + 1;
  }
  // Blanks between words may run up to the cut; a source's texts end with none.
  out = std::string(trimBlanks(out));
  if (out.empty()) {
    // One long word: cut it at the width.
    for (std::size_t offset = 0, count = 0; offset < text.size() && count < width; ++count) {
      const std::size_t from = offset;
      const std::optional<char32_t> decoded = decodeUtf8(text, offset);
      if (!decoded) break;
      // Copies one whole character at a time, so the cut does not fall inside a UTF-8 sequence.
      out += std::string(text.substr(from, offset - from));
    }
  }
  return out;
}

EditionTexts importedEdition(const std::string& title, const std::string& author, const std::string& year,
                             std::string_view pressedFrom, std::vector<std::string>& warnings) {
  const auto fitted = [&](const std::string& value, unsigned width, const char* what) {
    std::string shortened = shortenAtWord(value, width);
    if (shortened != trimBlanks(value)) {
      warnings.push_back(std::string("the ") + what + " \"" + value + "\" is shortened to \"" + shortened + "\"");
    }
    return shortened;
  };
  EditionTexts edition;
  edition.title = fitted(title, titleWidth, "title");
  edition.author = fitted(author, authorWidth, "author");
  edition.year = fitted(year, yearWidth, "year");
  // The sentence around a title that fits can still be too wide, so it is shortened once more,
  // without a warning.
  edition.notice = {shortenAtWord(closingLine(edition), noticeWidths[0]),
                    shortenAtWord("Pressed from " + std::string(pressedFrom) + " by txrpress.", noticeWidths[1]),
                    "Come back soon."};
  return edition;
}

}  // namespace txr::press
