// One item per line, strings in double quotes with \" and \\ escapes, "#" starts a comment.
#include "press/edition/edition_file.h"

#include <charconv>

namespace txr::press {
namespace {

// Turns the reader's texts and chapter index into keyword lines and back. editionOf gathers the
// data, writeEditionFile writes one line per item with its texts passed through quoted, and
// readEditionFile takes such lines apart with skipBlanks and unquote. For each line the reader
// strips the number, then the string, off the front of one view, and then judges what is left and
// what the keyword requires. The first wrong line ends the reading with a message, and no partial
// edition is returned.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Reads a quoted string at the start of `rest`, leaving `rest` after it.
std::optional<std::string> unquote(std::string_view& rest) {
  if (rest.empty() || rest[0] != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    // A backslash is an escape only before a quote or another backslash; before anything else it
    // stays in the text. The ++i steps over the escaped character, so an escaped quote is not
    // taken for the closing one.
    if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
      out += rest[++i];
    } else if (rest[i] == '"') {
      rest.remove_prefix(i + 1);
      return out;
    } else {
      out += rest[i];
    }
  }
  // No closing quote was found. Only success moves `rest`, so it still stands at the opening
  // quote.
  return std::nullopt;
}

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.remove_prefix(1);
  return text;
}

}  // namespace

EditionFile editionOf(const EditionTexts& texts, const CheckpointPlan& plan) {
  EditionFile edition;
  edition.texts = texts;
  // `end` is not set here and keeps its default, checkpoints.
  for (const ChapterEntry& entry : plan.chapters) edition.chapters.push_back({entry.checkpoint, entry.title});
  return edition;
}

std::string writeEditionFile(const EditionFile& edition) {
  std::string out = "# Edition data written by txrpress: the reader's title screen, closing notice and chapter index.\n";
  out += "title " + quoted(edition.texts.title) + "\n";
  out += "author " + quoted(edition.texts.author) + "\n";
  out += "year " + quoted(edition.texts.year) + "\n";
  for (const std::string& line : edition.texts.notice) out += "notice " + quoted(line) + "\n";
  for (const EditionChapter& chapter : edition.chapters) {
    out += "chapter " + std::to_string(chapter.checkpoint);
    // A chapter without a title is its number alone, while an empty title is written as "", so the
    // two stay distinct when read back.
    if (chapter.title) out += " " + quoted(*chapter.title);
    out += "\n";
  }
  out += "end " + std::to_string(edition.end) + "\n";
  return out;
}

std::optional<EditionFile> readEditionFile(std::string_view text, std::string& error) {
  EditionFile edition;
  unsigned notices = 0;
  unsigned lineNumber = 0;
  bool ended = false;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t stop = text.find('\n', start);
    // The last line may lack its newline; `start` then lands past the end of the text and the loop
    // stops.
    if (stop == std::string_view::npos) stop = text.size();
    std::string_view line = skipBlanks(text.substr(start, stop - start));
    start = stop + 1;
    ++lineNumber;
    // With CR LF line ends the CR would otherwise count as text after the item.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const auto fail = [&](std::string what) {
      error = "line " + std::to_string(lineNumber) + ": " + what;
      return std::nullopt;
    };
    const std::size_t space = line.find(' ');
    const std::string_view keyword = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? std::string_view{} : skipBlanks(line.substr(space));
    std::optional<unsigned> number;
    if (keyword == "chapter" || keyword == "end") {
      unsigned value = 0;
      // Takes the leading digits and stops, so 12 "Dawn" gives 12 and leaves the title in `rest`.
      // A minus sign, a missing digit and a value too large for unsigned all get the message
      // below.
      const auto [end, problem] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
      if (problem != std::errc{}) return fail("a checkpoint number is missing");
      rest = skipBlanks(rest.substr(static_cast<std::size_t>(end - rest.data())));
      number = value;
    }
    std::optional<std::string> string;
    if (!rest.empty() && rest[0] == '"') {
      string = unquote(rest);
      if (!string) return fail("an unterminated string");
      rest = skipBlanks(rest);
    }
    // Only a comment may follow the number and string. A title given without quotes fails here,
    // before the test for a missing text.
    if (!rest.empty() && rest[0] != '#') return fail("unexpected text after the item");
    if (keyword == "title" || keyword == "author" || keyword == "year" || keyword == "notice") {
      if (!string) return fail("a quoted text is missing");
      if (keyword == "title") edition.texts.title = *string;
      if (keyword == "author") edition.texts.author = *string;
      if (keyword == "year") edition.texts.year = *string;
      if (keyword == "notice") {
        // Tested before the store, so a fourth notice line is refused before index 3 is written.
        if (notices == 3) return fail("more than three notice lines");
        edition.texts.notice[notices++] = *string;
      }
    } else if (keyword == "chapter") {
      // Equal numbers are refused too: after chapter 5, another 5 fails and 6 passes.
      if (!edition.chapters.empty() && *number <= edition.chapters.back().checkpoint) return fail("chapters must ascend");
      if (*number < 1 || *number >= checkpoints) return fail("a chapter's checkpoint lies between 1 and 34");
      edition.chapters.push_back({*number, string});
    } else if (keyword == "end") {
      edition.end = *number;
      ended = true;
    } else {
      return fail("unknown item '" + std::string(keyword) + "'");
    }
  }
  // Known only after the last line, so this message carries no line number; an empty text ends
  // here as well.
  if (edition.chapters.empty() || !ended) {
    error = "the edition needs at least one chapter and an end line";
    return std::nullopt;
  }
  return edition;
}

}  // namespace txr::press
