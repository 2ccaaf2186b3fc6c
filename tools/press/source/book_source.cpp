// The source is read line by line. Header lines ("@title" and the like) come first; then the
// body, where a line's first characters say what it is: "# " a chapter heading, "^ " a
// centred line, ">> " a right-aligned one, "> " a quotation, "---" a rule, "***" a star line,
// "@poem" to "@end" a poem, "@help" to "@end" the help page; other lines are prose.
#include "press/source/book_source.h"

#include <utility>
#include <vector>

#include "layout/formatting_codes.h"
#include "platform/character_set.h"
#include "press/source/body_builder.h"
#include "press/source/help_page.h"
#include "press/source/inline_text.h"

namespace txr::press {
namespace {

// substr() stops at the end of the text, so a text shorter than the prefix compares as unequal
// instead of failing.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Takes '\r' from the end only, which is where a line ending in "\r\n" keeps one once it is cut at
// '\n'. The result is a view into the same text.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// A chapter title without blanks at its ends, or none when nothing is left: a heading's title
// is what an "@chapter" line with the same text gives, so that a book written back as
// "@chapter" lines keeps its titles.
std::optional<std::string> chapterTitleOf(std::string_view text) {
  const std::string_view title = trimmed(text);
  return title.empty() ? std::nullopt : std::optional<std::string>(title);
}

// A heading's text as the chapter index shows it: its characters, without the markup.
std::string plainTextOf(const DisplayStream& items) {
  std::string out;
  for (const DisplayItem& item : items) {
    if (item.kind == ItemKind::Character) out += utf8OfCode(item.byte);
    // Dash and FourSpaces are single codes but stand for visible text. They come out as one and
    // four characters, and chapter() counts them so when it checks the title's width.
    if (item.kind == ItemKind::Code && item.byte == codes::Dash) out += '-';
    if (item.kind == ItemKind::Code && item.byte == codes::FourSpaces) out += "    ";
  }
  return out;
}

// Goes through one source once. readLines() hands lines to header() until the first body line,
// then to body(), which gathers prose in paragraph_ and passes finished blocks to body_. The text
// must outlive the reader, since text_ and each Line only view it.
class SourceReader {
 public:
  SourceReader(std::string_view text, ParsedSource& out) : text_(text), out_(out) {}
  SourceErrors read();

 private:
  struct Line {
    std::string_view text;
    std::uint32_t number;
  };
  std::optional<SourceError> header(const Line& line, bool& done);
  std::optional<SourceError> body(const Line& line);
  std::optional<SourceError> flushParagraph();
  std::optional<SourceError> inlineLine(std::string_view text, SourcePosition at, SpaceRule rule, DisplayStream& items);
  std::optional<SourceError> chapter(std::optional<std::string> title, SourcePosition at);
  std::optional<SourceError> readLines();

  std::string_view text_;
  ParsedSource& out_;
  // Empty until the header has been read, because the builder needs the book's title when it is
  // made.
  std::optional<BodyBuilder> body_;
  // Kept from line to line, so italics or a note opened on one line of a paragraph are still open
  // on the next.
  InlineState inline_;
  // The paragraph being gathered: its lines joined, and whether it is a quotation.
  DisplayStream paragraph_;
  bool paragraphQuotation_ = false;
  bool paragraphOpen_ = false;
  // The last line gathered ended with a hard break, so the next one joins without a space.
  bool hardBreak_ = false;
  SourcePosition paragraphAt_;
  enum class Block : std::uint8_t { Body, Help, Poem } block_ = Block::Body;
  bool helpSeen_ = false;
  std::vector<HelpRowSource> helpRows_;
  // Set only by the "@end" of a help block, which lets readLines() tell an empty block from none.
  SourcePosition helpEnd_;
  unsigned noticeCount_ = 0;
  bool titleSeen_ = false;
  bool authorSeen_ = false;
};

std::optional<SourceError> SourceReader::inlineLine(std::string_view text, SourcePosition at, SpaceRule rule,
                                                    DisplayStream& items) {
  return parseInlineText(text, at, rule, inline_, items);
}

// Does nothing when no paragraph is open, so body() can call it before whatever ends a paragraph.
// Only the note must be closed here; inline_.italics is left as it is and carries over into the
// next paragraph.
std::optional<SourceError> SourceReader::flushParagraph() {
  if (!paragraphOpen_) return std::nullopt;
  if (inline_.note) return SourceError{paragraphAt_, "a note must close in the paragraph that opens it"};
  body_->paragraph(paragraph_, paragraphQuotation_, paragraphAt_);
  paragraph_.clear();
  paragraphOpen_ = false;
  hardBreak_ = false;
  return std::nullopt;
}

// A chapter without a title skips the checks, and a title of exactly chapterTitleLength characters
// still fits. Whether a chapter may start at this point is decided by the builder.
std::optional<SourceError> SourceReader::chapter(std::optional<std::string> title, SourcePosition at) {
  if (title) {
    const std::optional<unsigned> width = textWidth(*title);
    if (!width) return SourceError{at, "the chapter title has a character the book cannot show"};
    if (*width > chapterTitleLength) {
      return SourceError{at, "the chapter title has " + std::to_string(*width) + " characters; the chapter index shows " +
                                 std::to_string(chapterTitleLength)};
    }
  }
  return body_->chapter(std::move(title), at);
}

// Handles one header line; blank ones are passed over. Once title and author are known, the first
// line that is no field ends the header, so a misspelt "@yaer 1900" after them reaches body() and
// is reported there as an unknown directive.
std::optional<SourceError> SourceReader::header(const Line& line, bool& done) {
  const std::string_view text = trimmed(line.text);
  const SourcePosition at{line.number, 1};
  if (text.empty()) return std::nullopt;
  struct Field {
    std::string_view name;
    std::string* target;
    unsigned width;
  };
  // Null after three notices. The table below is built all the same, and the "@notice" check in
  // the loop returns before the null target could be written.
  std::string* notice = noticeCount_ < 3 ? &out_.edition.notice[noticeCount_] : nullptr;
  const Field fields[] = {{"@title", &out_.edition.title, titleWidth},
                          {"@author", &out_.edition.author, authorWidth},
                          {"@year", &out_.edition.year, yearWidth},
                          {"@notice", notice, noticeCount_ < 3 ? noticeWidths[noticeCount_] : 0}};
  for (const Field& field : fields) {
    // The name must end the line or be followed by a space, so "@titles" is not taken for
    // "@title".
    if (!startsWith(text, field.name) || (text.size() > field.name.size() && text[field.name.size()] != ' ')) continue;
    const std::string_view value = trimmed(text.substr(field.name.size()));
    if (field.name == "@notice" && !field.target) return SourceError{at, "the closing notice has three lines"};
    if (field.name == "@title" && std::exchange(titleSeen_, true)) return SourceError{at, "a second @title"};
    if (field.name == "@author" && std::exchange(authorSeen_, true)) return SourceError{at, "a second @author"};
    const std::optional<unsigned> width = textWidth(value);
    if (!width) return SourceError{at, "the " + std::string(field.name.substr(1)) + " has a character the book cannot show"};
    // The width counts characters, not bytes: a letter of two UTF-8 bytes takes one place.
    if (*width > field.width) {
      return SourceError{at, "the " + std::string(field.name.substr(1)) + " has " + std::to_string(*width) +
                                 " characters; at most " + std::to_string(field.width) + " fit"};
    }
    *field.target = std::string(value);
    if (field.name == "@notice") ++noticeCount_;
    return std::nullopt;
  }
  if (startsWith(text, "@picture ")) {
    if (out_.picture) return SourceError{at, "a second @picture"};
    out_.picture = std::string(trimmed(text.substr(9)));
    return std::nullopt;
  }
  if (!titleSeen_ || !authorSeen_) {
    return SourceError{at, startsWith(text, "@") ? "unknown header line; the header knows @title, @author, @year, @notice and @picture"
                                                 : "the source must start with a header giving @title and @author"};
  }
  // The line is not used up: readLines() keeps its index and gives the same line to body().
  done = true;
  return std::nullopt;
}

// The order of the tests matters: an open help block takes its lines first, then blank lines are
// counted, then an open poem takes its lines, and only then do the line's first characters choose
// between prose, quotation and the other blocks.
std::optional<SourceError> SourceReader::body(const Line& line) {
  // Keeps the indentation, which help rows, verse and the column numbers need. On a blank line
  // find_last_not_of() gives npos, and npos + 1 wraps to 0, so raw is empty.
  const std::string_view raw = line.text.substr(0, line.text.find_last_not_of(" \t\r") + 1);
  const std::string_view text = trimmed(raw);
  const SourcePosition at{line.number, 1};
  if (block_ == Block::Help) {
    if (text == "@end") {
      block_ = Block::Body;
      helpEnd_ = at;
      return std::nullopt;
    }
    helpRows_.push_back({std::string(raw), at});
    return std::nullopt;
  }
  if (text.empty()) {
    // The paragraph must go out before the blank line is counted; otherwise the builder would put
    // the blank before this paragraph and not after it.
    if (auto error = flushParagraph()) return error;
    body_->blankLine();
    return std::nullopt;
  }
  // The space belongs to the mark: "#5" or ">word" is prose.
  const bool prose = !startsWith(text, "@") && !startsWith(text, "# ") && !startsWith(text, "^ ") &&
                     !startsWith(text, "> ") && !startsWith(text, ">> ") && text != ">" && text != "---" && text != "***" && text != "* * *";
  if (block_ == Block::Poem) {
    if (text == "@end") {
      block_ = Block::Body;
      if (inline_.italics || inline_.note) return SourceError{at, "italics or a note are still open at the poem's end"};
      body_->poemEnd(at);
      return std::nullopt;
    }
    DisplayStream items;
    // Verse is read from raw with SpaceRule::Keep, so its indentation reaches the inline parser.
    // Marks such as "# " or "---" mean nothing special inside a poem.
    if (auto error = inlineLine(raw, at, SpaceRule::Keep, items)) return error;
    if (inline_.note) return SourceError{at, "a note must close on the verse line that opens it"};
    body_->line(LineKind::Verse, items, at);
    return std::nullopt;
  }
  const bool quotation = startsWith(text, "> ") || text == ">";
  if (prose || (quotation && !startsWith(text, ">> "))) {
    // A bare ">" has only one character to skip; substr(2) on it would throw.
    const std::size_t skip = quotation ? std::min<std::size_t>(2, text.size()) : 0;
    // A change between prose and quotation starts a new paragraph even without a blank line.
    if (paragraphOpen_ && paragraphQuotation_ != quotation) {
      if (auto error = flushParagraph()) return error;
    }
    const bool joined = paragraphOpen_ && !hardBreak_;
    if (!paragraphOpen_) {
      paragraphOpen_ = true;
      paragraphQuotation_ = quotation;
      paragraphAt_ = at;
    }
    std::string_view content = text.substr(skip);
    // Counts the backslashes at the end. An odd count means the last one is a hard break and is
    // removed; an even count is left whole for the inline parser. So three give a break and leave
    // two.
    const std::size_t backslashes = content.size() - (content.find_last_not_of('\\') + 1);
    hardBreak_ = backslashes % 2 == 1;
    if (hardBreak_) content.remove_suffix(1);
    // Column of the content in the source line, counted from 1. For "  > word" raw has 8
    // characters and text 6, so with skip 2 the column is 8 - 6 + 2 + 1 = 5, where the "w" stands.
    const auto column = static_cast<std::uint32_t>(raw.size() - text.size() + skip + 1);
    // Must be read before inlineLine() changes the state. The same Note code opens and closes a
    // note, and this tells which of the two a code at the join is.
    const bool noteWasOpen = inline_.note;
    DisplayStream items;
    if (auto error = inlineLine(content, {line.number, column}, SpaceRule::Flow, items)) return error;
    // Lines join with one space, except where the inline rules keep none: right inside a
    // note's braces, around an empty line, and after a paragraph's empty first lines, which a
    // source could not say again.
    const bool afterOpening = noteWasOpen && !paragraph_.empty() && paragraph_.back().kind == ItemKind::Code &&
                              paragraph_.back().byte == codes::Note;
    const bool beforeClosing = !items.empty() && items.front().kind == ItemKind::Code &&
                               items.front().byte == codes::Note && noteWasOpen;
    if (joined && !paragraph_.empty() && !items.empty() && !afterOpening && !beforeClosing) {
      paragraph_.push_back(characterItem(' ', at));
    }
    paragraph_.insert(paragraph_.end(), items.begin(), items.end());
    // The break code stands in for the joining space; hardBreak_ keeps the next line from adding
    // one.
    if (hardBreak_) paragraph_.push_back(codeItem(codes::LineBreak, at));
    return std::nullopt;
  }
  // The blocks below write straight to the builder, so the gathered prose has to go out first to
  // keep the order of the source.
  if (auto error = flushParagraph()) return error;
  if (inline_.note) return SourceError{at, "a note must close in the paragraph that opens it"};
  if (text == "---") {
    body_->rule(at);
  } else if (text == "***" || text == "* * *") {
    body_->stars(at);
  } else if (startsWith(text, "# ") || startsWith(text, "^ ") || startsWith(text, ">> ")) {
    const std::size_t skip = text[0] == '>' ? 3 : 2;
    const std::string_view content = trimmed(text.substr(skip));
    const auto column = static_cast<std::uint32_t>(raw.size() - text.size() + skip + 1);
    DisplayStream items;
    if (auto error = inlineLine(content, {line.number, column}, SpaceRule::Flow, items)) return error;
    if (text[0] == '#') {
      // The chapter starts before its heading line is laid out, so the boundary stands ahead of
      // the heading. The heading's own styles are not yet in the builder and cannot make it refuse
      // the chapter.
      if (auto error = chapter(chapterTitleOf(plainTextOf(items)), at)) return error;
    }
    if (inline_.note) return SourceError{at, "a note must close on the line that opens it"};
    body_->line(text[0] == '>' ? LineKind::RightAligned : LineKind::Centred, items, at);
  } else if (text == "@poem") {
    body_->poemStart(at);
    block_ = Block::Poem;
  } else if (text == "@help" || text == "@help default") {
    if (std::exchange(helpSeen_, true)) return SourceError{at, "a second help page"};
    // "@help default" opens no block and leaves helpRows_ and helpEnd_ untouched, which makes
    // readLines() choose the default page.
    if (text == "@help") block_ = Block::Help;
  } else if (text == "@chapter" || startsWith(text, "@chapter ")) {
    // 8 is the length of "@chapter"; with nothing after it the chapter has no title. Unlike "# ",
    // this lays out no heading line.
    if (auto error = chapter(chapterTitleOf(text.substr(8)), at)) return error;
  } else {
    // An "@end" with no open block ends up here too.
    return SourceError{at, "unknown directive; the body knows @chapter, @poem, @help and @end"};
  }
  return std::nullopt;
}

// Characters that could not be shown are gathered without stopping the reading, so a source read
// to its end can still return errors. The one error that stopped it comes last.
SourceErrors SourceReader::read() {
  const std::optional<SourceError> error = readLines();
  SourceErrors errors{std::move(inline_.unshown)};
  if (error) errors.list.push_back(*error);
  return errors;
}

std::optional<SourceError> SourceReader::readLines() {
  std::vector<Line> lines;
  // The test is <= so that the text after a final '\n' counts as an empty line: "a\n" gives two
  // lines, and an empty text gives one.
  for (std::size_t start = 0, number = 1; start <= text_.size(); ++number) {
    std::size_t end = text_.find('\n', start);
    if (end == std::string_view::npos) end = text_.size();
    lines.push_back({text_.substr(start, end - start), static_cast<std::uint32_t>(number)});
    start = end + 1;
  }
  std::size_t index = 0;
  for (bool done = false; index < lines.size() && !done;) {
    if (auto error = header(lines[index], done)) return error;
    if (!done) ++index;
  }
  // Reached with a field missing when the source ends before any line closes the header.
  if (!titleSeen_ || !authorSeen_) {
    return SourceError{{static_cast<std::uint32_t>(lines.size()), 1}, "the header must give @title and @author"};
  }
  body_.emplace(out_.edition.title);
  for (; index < lines.size(); ++index) {
    if (auto error = body(lines[index])) return error;
  }
  const SourcePosition end{static_cast<std::uint32_t>(lines.size()), 1};
  if (block_ == Block::Poem) return SourceError{end, "a poem is still open at the end of the source"};
  if (block_ == Block::Help) return SourceError{end, "the help page is still open at the end of the source"};
  if (auto error = flushParagraph()) return error;
  body_->finish();

  // The default page serves a source without a help block or with "@help default". An "@help"
  // followed at once by "@end" has no rows either, but helpEnd_ holds its line, so it goes to
  // buildHelpPage().
  if (block_ == Block::Body && helpRows_.empty() && !(helpSeen_ && helpEnd_.line != 0)) {
    appendDefaultHelpPage(helpEnd_, out_.stream);
  } else if (auto error = buildHelpPage(helpRows_, helpEnd_, out_.stream, inline_.unshown)) {
    return error;
  }
  // The help block may stand anywhere in the body, so its page is made after the last line is
  // read, and the body's own stream is put behind it.
  out_.stream.insert(out_.stream.end(), body_->stream().begin(), body_->stream().end());
  out_.chapters = std::move(body_->chapters());
  return std::nullopt;
}

}  // namespace

std::optional<unsigned> textWidth(std::string_view text) {
  unsigned width = 0;
  for (std::size_t offset = 0; offset < text.size(); ++width) {
    const std::optional<char32_t> decoded = decodeUtf8(text, offset);
    if (!decoded) return std::nullopt;
    std::string whyNot;
    // A space passes without asking for a code. The reason in whyNot is dropped, as callers word
    // their own errors.
    if (*decoded != ' ' && !textCodeOf(*decoded, whyNot)) return std::nullopt;
  }
  return width;
}

// Clears out first, so nothing of an earlier book remains. After an error it may hold header
// fields without a body.
SourceErrors parseBookSource(std::string_view text, ParsedSource& out) {
  out = ParsedSource{};
  SourceReader reader(text, out);
  return reader.read();
}

}  // namespace txr::press
