// The edition file: one item per line, strings in double quotes in UTF-8, mapped through the
// character set and padded with blanks to their fixed widths.
#include "startup/edition.h"

#include <charconv>
#include <optional>
#include <span>
#include <vector>

#include "platform/character_set.h"

namespace txr {
namespace {

// Parses the edition text straight into the fixed-width fields of an Edition. parseEdition cuts
// the text into lines, reads the first word of each as its key and lets quoted or number take the
// value from the same cursor, after which nothing but blanks or a comment may remain. The first
// error ends the parse and is returned with its line number. What the file as a whole must contain
// is checked after the last line.
struct LineReader {
  std::string_view line;
  std::size_t position = 0;

  void skipBlanks() {
    while (position < line.size() && (line[position] == ' ' || line[position] == '\t')) ++position;
  }
  // Skips blanks even when it returns false, so the cursor then stands on the next item. A "#"
  // counts as the end, which lets a comment follow a value; one inside quotes is not seen here,
  // because quoted steps over the whole text.
  bool atEnd() {
    skipBlanks();
    return position >= line.size() || line[position] == '#';
  }
  // Also stops at a double quote, so a key directly followed by its text is still split. The
  // result is empty when a quote or the end of the line comes next.
  std::string_view word() {
    skipBlanks();
    const std::size_t start = position;
    while (position < line.size() && line[position] != ' ' && line[position] != '\t' && line[position] != '"') {
      ++position;
    }
    return line.substr(start, position - start);
  }
};

// Reads a quoted string as character codes; the error names what is wrong.
std::optional<std::vector<std::uint8_t>> quoted(LineReader& reader, std::string& error) {
  reader.skipBlanks();
  std::string_view line = reader.line;
  if (reader.position >= line.size() || line[reader.position] != '"') {
    error = "a text in double quotes is expected";
    return std::nullopt;
  }
  // Works on its own index; the reader's position moves only when the whole text has been read.
  std::size_t i = reader.position + 1;
  std::vector<std::uint8_t> codes;
  while (true) {
    if (i >= line.size()) {
      error = "the text has no closing double quote";
      return std::nullopt;
    }
    if (line[i] == '"') break;
    // Steps over the backslash only. The escaped character is then decoded below like any other,
    // so an escaped quote never reaches the test for the closing one.
    if (line[i] == '\\') {
      ++i;
      if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
        error = "only \\\" and \\\\ may follow a backslash";
        return std::nullopt;
      }
    }
    // decodeUtf8 moves i past the character it reads, which is what advances this loop.
    const auto character = decodeUtf8(line, i);
    const auto code = character ? codeOfUnicode(*character) : std::nullopt;
    if (!code) {
      error = "a character of the text has no code";
      return std::nullopt;
    }
    codes.push_back(*code);
  }
  // Past the closing quote, so that the caller's atEnd looks at what follows the text.
  reader.position = i + 1;
  return codes;
}

// The width comes from the field's type and is compared with the number of codes, not of UTF-8
// bytes. A text that is too long leaves the field as it was.
template <std::size_t N>
bool padded(const std::vector<std::uint8_t>& codes, std::array<std::uint8_t, N>& field, std::string& error) {
  if (codes.size() > N) {
    error = "the text is longer than " + std::to_string(N) + " characters";
    return false;
  }
  field.fill(' ');
  std::copy(codes.begin(), codes.end(), field.begin());
  return true;
}

std::optional<unsigned> number(LineReader& reader) {
  const std::string_view digits = reader.word();
  unsigned value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole word must be digits: "12x" stops before its end, and a number too large for unsigned
  // sets the failure.
  if (digits.empty() || failure != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

EditionParseResult parseEdition(std::string_view text) {
  EditionParseResult result;
  Edition& edition = result.edition;
  unsigned lineNumber = 0;
  unsigned notices = 0;
  bool seen[3] = {false, false, false};
  bool ended = false;
  std::string error;
  // Holds lineNumber by reference, so a message carries the line reached at the time of the call.
  // It returns a copy of the result, in which the edition may be partly filled.
  auto fail = [&result, &lineNumber](const std::string& message) {
    result.error = std::to_string(lineNumber) + ": " + message;
    return result;
  };
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    // Without a newline, find gives npos and substr takes all the rest, so the last line needs no
    // line end.
    LineReader reader{text.substr(0, newline)};
    if (!reader.line.empty() && reader.line.back() == '\r') reader.line.remove_suffix(1);
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    ++lineNumber;
    // Blank and comment lines are counted above but otherwise ignored, even after the end line.
    if (reader.atEnd()) continue;
    if (ended) return fail("nothing may follow the end line");
    const std::string_view key = reader.word();
    if (key == "title" || key == "author" || key == "year") {
      const auto codes = quoted(reader, error);
      if (!codes) return fail(error);
      const bool ok = key == "title"    ? padded(*codes, edition.title, error)
                      : key == "author" ? padded(*codes, edition.author, error)
                                        : padded(*codes, edition.year, error);
      if (!ok) return fail(error);
      seen[key == "title" ? 0 : key == "author" ? 1 : 2] = true;
    } else if (key == "notice") {
      const auto codes = quoted(reader, error);
      if (!codes) return fail(error);
      if (notices >= 3) return fail("the closing notice has three lines");
      const bool ok = notices == 0   ? padded(*codes, edition.noticeLine1, error)
                      : notices == 1 ? padded(*codes, edition.noticeLine2, error)
                                     : padded(*codes, edition.noticeLine3, error);
      if (!ok) return fail(error);
      ++notices;
    } else if (key == "chapter") {
      const auto checkpoint = number(reader);
      // The test for a missing number must come first, as the others read its value.
      if (!checkpoint || *checkpoint < 1 || *checkpoint >= endOfBookBoundary) {
        return fail("a chapter starts at a checkpoint from 1 to 34");
      }
      if (edition.chapterCount >= maxChapters) return fail("a book has at most 34 chapters");
      const unsigned index = edition.chapterCount;
      // An equal checkpoint is refused too: after 5 the next chapter must start at 6 or later.
      if (index > 0 && *checkpoint <= edition.boundaries[index - 1]) return fail("chapters must start at ascending checkpoints");
      edition.boundaries[index] = static_cast<std::uint8_t>(*checkpoint);
      // The title is optional; without one, titled and the length keep their initial values.
      if (!reader.atEnd()) {
        const auto codes = quoted(reader, error);
        if (!codes) return fail(error);
        if (codes->size() > chapterTitleLength) return fail("a chapter title has at most 29 characters");
        edition.titled[index] = true;
        edition.titleLengths[index] = static_cast<std::uint8_t>(codes->size());
        std::copy(codes->begin(), codes->end(), edition.titles[index].begin());
      }
      ++edition.chapterCount;
    } else if (key == "end") {
      const auto boundary = number(reader);
      // The number must be given and must equal the constant; it is checked but not stored.
      if (!boundary || *boundary != endOfBookBoundary) return fail("the end line names checkpoint entry 35");
      ended = true;
    } else {
      return fail("unknown item '" + std::string(key) + "'");
    }
    if (!reader.atEnd()) return fail("unexpected text after the item");
  }
  // Faults of the whole file are reported one line past the last: a file of 8 lines gives "9:
  // ...".
  ++lineNumber;
  if (!seen[0] || !seen[1] || !seen[2]) return fail("the title, author and year are all needed");
  if (notices != 3) return fail("the closing notice needs three lines");
  if (edition.chapterCount == 0) return fail("at least one chapter is needed");
  if (!ended) return fail("the end line is missing");
  // Closes the last chapter, so chapter k runs from boundaries[k] to boundaries[k + 1]. The array
  // therefore needs one entry more than maxChapters.
  edition.boundaries[edition.chapterCount] = endOfBookBoundary;
  return result;
}

}  // namespace txr
