// One item per line, texts in double quotes with \" and \\ as their only escapes, "#" starting
// a comment; every character of a text must have a code in the character set.
#include "startup/edition_file.h"

#include <algorithm>
#include <charconv>

#include "platform/character_set.h"

namespace txr {
namespace {

// Writes the edition file and reads it back, with EditionFile as the form between. Reading goes in
// two stages: EditionReader checks each line and keeps the texts as UTF-8, then readerEdition
// turns them into the padded character codes of an Edition. writeEditionFile produces the same
// items with the same escapes, so a change to the syntax must be made on both sides. Any error
// stops the reading and comes back as a message in place of a result.
constexpr std::string_view fileHeading =
    "# Edition data written by txrpress: the reader's title screen, closing notice and chapter index.\n";

// The codes of a UTF-8 text; nothing when it is malformed or has a character without a code.
std::optional<std::vector<std::uint8_t>> codesOf(std::string_view text) {
  // An empty text gives an empty list, which is a success and differs from the empty optional of a
  // failure.
  std::vector<std::uint8_t> codes;
  for (std::size_t at = 0; at < text.size();) {
    // The loop has no step of its own: decodeUtf8 moves `at` past each character it reads.
    const std::optional<char32_t> character = decodeUtf8(text, at);
    const std::optional<std::uint8_t> code = character ? codeOfUnicode(*character) : std::nullopt;
    if (!code) return std::nullopt;
    codes.push_back(*code);
  }
  return codes;
}

// A cursor over one line, on which each call goes on where the last one stopped. It holds only a
// view, so the text behind the line must outlive it.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  // Only blanks or a comment are left.
  bool atEnd() {
    skipBlanks();
    return at_ >= line_.size() || line_[at_] == '#';
  }
  // A double quote ends the word as well as a blank does, so the result is empty when a quoted
  // text comes next.
  std::string_view word() {
    skipBlanks();
    const std::size_t start = at_;
    while (at_ < line_.size() && line_[at_] != ' ' && line_[at_] != '\t' && line_[at_] != '"') ++at_;
    return line_.substr(start, at_ - start);
  }
  std::optional<unsigned> number() {
    const std::string_view digits = word();
    unsigned value = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Refuses a missing number, one too large for unsigned and one with other characters after its
    // digits, such as "7a".
    if (digits.empty() || failure != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
  }
  // A text in double quotes, unescaped, whose characters all have codes and fit `width`.
  std::optional<std::string> quoted(unsigned width, std::string& error) {
    skipBlanks();
    if (at_ >= line_.size() || line_[at_] != '"') {
      error = "a text in double quotes is expected";
      return std::nullopt;
    }
    // Collects the unescaped UTF-8 bytes. Going byte by byte works because UTF-8 never uses the
    // byte of a quote or backslash inside a longer character.
    std::string text;
    for (++at_;; ++at_) {
      if (at_ >= line_.size()) {
        error = "the text has no closing double quote";
        return std::nullopt;
      }
      if (line_[at_] == '"') break;
      if (line_[at_] == '\\') {
        // Skips the backslash, and the character after it is added below without being tested as a
        // closing quote. So a\"b between quotes yields the three characters a"b.
        ++at_;
        if (at_ >= line_.size() || (line_[at_] != '"' && line_[at_] != '\\')) {
          error = "only \\\" and \\\\ may follow a backslash";
          return std::nullopt;
        }
      }
      text += line_[at_];
    }
    ++at_;
    // The codes serve only to check and measure the text, which is returned as UTF-8; padded makes
    // them again for the Edition.
    const std::optional<std::vector<std::uint8_t>> codes = codesOf(text);
    if (!codes) {
      error = "a character of the text has no code";
      return std::nullopt;
    }
    // The width counts characters: a letter of two UTF-8 bytes takes one place.
    if (codes->size() > width) {
      error = "the text is longer than " + std::to_string(width) + " characters";
      return std::nullopt;
    }
    return text;
  }

 private:
  void skipBlanks() {
    while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t')) ++at_;
  }
  std::string_view line_;
  std::size_t at_ = 0;
};

// Reads the file line by line; each item's rules are checked as its line is read.
class EditionReader {
 public:
  // The members gather what the lines have given so far, so each file needs a fresh EditionReader,
  // as readEditionFile makes.
  std::optional<EditionFile> read(std::string_view text, std::string& error) {
    unsigned lineNumber = 0;
    while (!text.empty()) {
      const std::size_t newline = text.find('\n');
      std::string_view line = text.substr(0, newline);
      text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
      ++lineNumber;
      // Lines that end in CR LF are accepted as well.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!item(line, error)) {
        error = "line " + std::to_string(lineNumber) + ": " + error;
        return std::nullopt;
      }
    }
    // Only after the last line can something be known to be missing. These messages carry no line
    // number, and on success this leaves the error empty.
    error = missingPart();
    if (!error.empty()) return std::nullopt;
    return edition_;
  }

 private:
  // Returns false with the reason in `error`, to which read adds the line number. A line with only
  // blanks or a comment is accepted anywhere, even after the end line.
  bool item(std::string_view line, std::string& error) {
    LineReader reader(line);
    if (reader.atEnd()) return true;
    if (ended_) {
      error = "nothing may follow the end line";
      return false;
    }
    const std::string_view key = reader.word();
    EditionTexts& texts = edition_.texts;
    if (key == "title" || key == "author" || key == "year") {
      // One index picks the flag, the width and the text alike, so the three lists must keep the
      // order title, author, year.
      const unsigned field = key == "title" ? 0 : key == "author" ? 1 : 2;
      if (seen_[field]) {
        error = "a second " + std::string(key) + " line";
        return false;
      }
      const std::optional<std::string> value = reader.quoted(std::array{titleWidth, authorWidth, yearWidth}[field], error);
      if (!value) return false;
      (field == 0 ? texts.title : field == 1 ? texts.author : texts.year) = *value;
      seen_[field] = true;
    } else if (key == "notice") {
      // Must come before the read below, which uses notices_ as an index into the widths.
      if (notices_ == texts.notice.size()) {
        error = "the closing notice has three lines";
        return false;
      }
      const std::optional<std::string> value = reader.quoted(noticeWidths[notices_], error);
      if (!value) return false;
      texts.notice[notices_++] = *value;
    } else if (key == "chapter") {
      if (!chapter(reader, error)) return false;
    } else if (key == "end") {
      // An empty optional differs from every number, so a missing or malformed one is refused here
      // too.
      if (reader.number() != endOfBookBoundary) {
        error = "the end line names checkpoint entry 35";
        return false;
      }
      ended_ = true;
    } else {
      error = "unknown item '" + std::string(key) + "'";
      return false;
    }
    if (!reader.atEnd()) {
      error = "unexpected text after the item";
      return false;
    }
    return true;
  }

  // The entry is added only once its number and title have passed, so the last element is always a
  // valid chapter to compare the next one with.
  bool chapter(LineReader& reader, std::string& error) {
    const std::optional<unsigned> checkpoint = reader.number();
    if (!checkpoint || *checkpoint < 1 || *checkpoint >= endOfBookBoundary) {
      error = "a chapter starts at a checkpoint from 1 to 34";
      return false;
    }
    std::vector<EditionChapter>& chapters = edition_.chapters;
    if (chapters.size() == maxChapters) {
      error = "a book has at most 34 chapters";
      return false;
    }
    // Strictly ascending: after checkpoint 12, a second 12 is refused and 13 is the lowest
    // allowed.
    if (!chapters.empty() && *checkpoint <= chapters.back().checkpoint) {
      error = "chapters must start at ascending checkpoints";
      return false;
    }
    EditionChapter entry{*checkpoint, std::nullopt};
    // A bare number is a chapter without a title; anything else must be a quoted text that fits
    // the title width.
    if (!reader.atEnd()) {
      entry.title = reader.quoted(chapterTitleLength, error);
      if (!entry.title) return false;
    }
    chapters.push_back(std::move(entry));
    return true;
  }

  // Names the first missing part only, or returns an empty string when the file is complete.
  std::string missingPart() const {
    if (!seen_[0] || !seen_[1] || !seen_[2]) return "the title, author and year are all needed";
    if (notices_ != edition_.texts.notice.size()) return "the closing notice needs three lines";
    if (edition_.chapters.empty()) return "at least one chapter is needed";
    if (!ended_) return "the end line is missing";
    return {};
  }

  EditionFile edition_;
  std::array<bool, 3> seen_{};
  std::size_t notices_ = 0;
  bool ended_ = false;
};

// The reverse of LineReader::quoted: a quote or backslash gets a backslash before it, so that
// reading gives back the same text.
std::string quotedText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Fills `field` with the text's codes, padded with blanks.
template <std::size_t N>
std::uint8_t padded(std::array<std::uint8_t, N>& field, std::string_view text) {
  const std::vector<std::uint8_t> codes = codesOf(text).value_or(std::vector<std::uint8_t>{});
  // Cuts off what does not fit. The length returned is that of the text before the blanks: a title
  // of 5 characters fills its whole field but returns 5.
  const std::size_t length = std::min(codes.size(), N);
  field.fill(' ');
  std::copy_n(codes.begin(), length, field.begin());
  return static_cast<std::uint8_t>(length);
}

// Expects a file that EditionReader has accepted. The number of chapters is not checked again
// here, and it sets how far the arrays are filled.
Edition readerEdition(const EditionFile& file) {
  Edition edition;
  padded(edition.title, file.texts.title);
  padded(edition.author, file.texts.author);
  padded(edition.year, file.texts.year);
  padded(edition.noticeLine1, file.texts.notice[0]);
  padded(edition.noticeLine2, file.texts.notice[1]);
  padded(edition.noticeLine3, file.texts.notice[2]);
  edition.chapterCount = static_cast<std::uint8_t>(file.chapters.size());
  for (std::size_t k = 0; k < file.chapters.size(); ++k) {
    const EditionChapter& chapter = file.chapters[k];
    edition.boundaries[k] = static_cast<std::uint8_t>(chapter.checkpoint);
    edition.titled[k] = chapter.title.has_value();
    // For a chapter without a title, the length and the title field keep their initial values.
    if (chapter.title) edition.titleLengths[k] = padded(edition.titles[k], *chapter.title);
  }
  // One entry past the last chapter: with 3 chapters, boundaries[3] holds the end of the book,
  // where the third one stops.
  edition.boundaries[file.chapters.size()] = endOfBookBoundary;
  return edition;
}

}  // namespace

// Checks nothing itself: the result can be read back only if the texts have codes and fit their
// widths and the chapters ascend. The end line must stay last, since the reader refuses any item
// after it.
std::string writeEditionFile(const EditionFile& edition) {
  std::string out(fileHeading);
  out += "title " + quotedText(edition.texts.title) + "\n";
  out += "author " + quotedText(edition.texts.author) + "\n";
  out += "year " + quotedText(edition.texts.year) + "\n";
  for (const std::string& line : edition.texts.notice) out += "notice " + quotedText(line) + "\n";
  for (const EditionChapter& chapter : edition.chapters) {
    out += "chapter " + std::to_string(chapter.checkpoint);
    if (chapter.title) out += " " + quotedText(*chapter.title);
    out += "\n";
  }
  out += "end " + std::to_string(endOfBookBoundary) + "\n";
  return out;
}

std::optional<EditionFile> readEditionFile(std::string_view text, std::string& error) {
  return EditionReader{}.read(text, error);
}

EditionParseResult parseEdition(std::string_view text) {
  EditionParseResult result;
  // On failure the edition keeps its initial state and only the error is set, so callers must look
  // at the error first.
  if (const std::optional<EditionFile> file = readEditionFile(text, result.error)) result.edition = readerEdition(*file);
  return result;
}

}  // namespace txr
