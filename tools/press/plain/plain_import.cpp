// A heading stands alone between blank lines (a contents list, whose lines follow one
// another, is not taken for headings); a short line right after it is the chapter's title.
// Text before the first heading is the etext's front matter and is left out.
#include "press/plain/plain_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "layout/formatting_codes.h"
#include "platform/character_set.h"
#include "press/source/ascii_text.h"
#include "press/plain/etext_opening.h"
#include "press/source/body_builder.h"
#include "press/source/help_page.h"
#include "press/source/inline_text.h"

namespace txr::press {
namespace {

bool isNumberWord(std::string_view word) {
  static const std::array<std::string_view, 40> words = {
      "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE", "TEN", "ELEVEN", "TWELVE",
      "THIRTEEN", "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN", "TWENTY", "THIRTY",
      "FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH", "SEVENTH", "EIGHTH", "NINTH", "TENTH", "ELEVENTH",
      "TWELFTH", "LAST", "FORTY", "FIFTY", "THE", "TWENTIETH", "THIRTIETH", "FINAL"};
  std::string key = upperAscii(word);
  while (!key.empty() && (key.back() == '.' || key.back() == ':')) key.pop_back();
  if (key.empty()) return false;
  if (std::all_of(key.begin(), key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) return true;
  if (std::all_of(key.begin(), key.end(), [](char c) { return std::string_view("IVXLCDM").find(c) != std::string_view::npos; })) {
    return true;
  }
  const std::size_t dash = key.find('-');
  if (dash != std::string::npos) return isNumberWord(key.substr(0, dash)) && isNumberWord(key.substr(dash + 1));
  return std::find(words.begin(), words.end(), key) != words.end();
}

// The heading word and its number, and whatever title follows on the same line.
bool splitHeading(std::string_view line, std::string& rest) {
  line = trimBlanks(line);
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  const std::string keyword = upperAscii(line.substr(0, space));
  if (keyword != "CHAPTER" && keyword != "BOOK" && keyword != "PART") return false;
  std::string_view after = trimBlanks(line.substr(space));
  std::size_t end = after.find_first_of(" .:");
  std::string_view number = after.substr(0, end);
  if (!isNumberWord(number)) return false;
  if (upperAscii(number) == "THE") {
    // "CHAPTER THE FIRST": the ordinal follows.
    const std::string_view ordinal = trimBlanks(after.substr(end == std::string_view::npos ? after.size() : end));
    const std::size_t ordinalEnd = ordinal.find_first_of(" .:");
    if (!isNumberWord(ordinal.substr(0, ordinalEnd)) || upperAscii(ordinal.substr(0, ordinalEnd)) == "THE") return false;
    after = ordinal;
    end = ordinalEnd;
  }
  rest = std::string(trimBlanks(end == std::string_view::npos ? std::string_view{} : after.substr(end)));
  while (!rest.empty() && std::string_view(".:-").find(rest.front()) != std::string_view::npos) {
    rest = std::string(trimBlanks(std::string_view(rest).substr(1)));
  }
  return rest.size() <= 80;
}

bool isChapterHeadingLine(std::string_view line) {
  std::string rest;
  return splitHeading(line, rest);
}

// The plain text's conventions in the book source's inline markup: braces and backslashes
// are literal, and a straight double quote opens after a blank or an opening mark and closes
// anywhere else.
std::string toInlineMarkup(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (c == '"') {
      const char before = i == 0 ? ' ' : line[i - 1];
      const bool opens = std::isspace(static_cast<unsigned char>(before)) || before == '(' || before == '[' ||
                         before == '-' || before == '_';
      out += opens ? "\u201C" : "\u201D";
    } else {
      out += c;
    }
  }
  return out;
}

std::size_t indentOf(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return n;
}

// A short line that ends no sentence and is no heading itself.
bool looksLikeTitle(std::string_view line) {
  line = trimBlanks(line);
  if (line.empty() || line.size() > 60 || isChapterHeadingLine(line)) return false;
  return std::string_view(".?!,;\"").find(line.back()) == std::string_view::npos;
}

struct Lines {
  std::vector<std::string_view> text;
  std::vector<std::uint32_t> number;
};


}  // namespace

bool isChapterHeading(std::string_view line) { return isChapterHeadingLine(line); }

namespace {

std::optional<SourceError> importLines(std::string_view text, const PlainOverrides& overrides, ParsedSource& out,
                                       std::vector<std::string>& warnings, InlineState& state) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Lines lines;
  for (std::size_t start = 0, number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.text.push_back(line);
    lines.number.push_back(static_cast<std::uint32_t>(number));
    start = end + 1;
  }
  // The licence header and footer are left out: the text lies between them.
  const EtextFrame frame = findEtextFrame(lines.text);
  const std::size_t count = frame.textEnd;
  const auto blank = [&](std::size_t i) { return i >= count || trimBlanks(lines.text[i]).empty(); };
  // Headings: alone between blank lines, optionally with a title line after them.
  std::vector<bool> heading(count, false);
  std::vector<std::size_t> titleLine(count, 0);  // the line of a heading's title, 0 for none
  std::size_t firstHeading = count;
  for (std::size_t i = frame.textBegin; i < count; ++i) {
    if (!(i == frame.textBegin || blank(i - 1)) || !isChapterHeading(lines.text[i])) continue;
    const bool titled = !blank(i + 1) && blank(i + 2) && looksLikeTitle(lines.text[i + 1]);
    if (!blank(i + 1) && !titled) continue;
    heading[i] = true;
    // A title may also stand one blank line below its heading.
    if (!titled && !blank(i + 2) && blank(i + 3) && looksLikeTitle(lines.text[i + 2])) titleLine[i] = i + 2;
    if (titled) titleLine[i] = i + 1;
    firstHeading = std::min(firstHeading, i);
  }
  EtextOpening opening = readEtextOpening(lines.text, frame, firstHeading);
  if (overrides.title) opening.title = *overrides.title;
  if (overrides.author) opening.author = *overrides.author;
  if (overrides.year) opening.year = *overrides.year;
  if (opening.title.empty()) warnings.push_back("no title was found in the opening lines; --title gives one");
  if (opening.author.empty()) warnings.push_back("no author was found in the opening lines; --author gives one");
  out.edition = importedEdition(opening.title, opening.author, opening.year, "a plain text", warnings);
  // The texts come from the licence header or the command line, which no other check reads.
  for (const auto& [what, value] : {std::pair{"title", &out.edition.title}, std::pair{"author", &out.edition.author},
                                    std::pair{"year", &out.edition.year}}) {
    if (!textWidth(*value)) return SourceError{{}, std::string("the ") + what + " has a character the book cannot show"};
  }

  BodyBuilder body(out.edition.title);
  // Without headings the body starts after the opening's title and author lines.
  std::size_t i = firstHeading < count ? firstHeading : opening.afterOpening;
  // A book of nothing but its help page is never what was meant: the file is the wrong one.
  bool anyText = false;
  const auto inlineOf = [&](std::string_view line, std::uint32_t number, SpaceRule rule, DisplayStream& items) {
    const std::string markup = toInlineMarkup(line);
    return parseInlineText(markup, {number, 1}, rule, state, items);
  };
  while (i < count) {
    if (blank(i)) {
      body.blankLine();
      ++i;
      continue;
    }
    const SourcePosition at{lines.number[i], 1};
    anyText = true;
    if (heading[i]) {
      std::string rest;
      splitHeading(lines.text[i], rest);
      std::string subtitle;
      const std::size_t subtitleLine = titleLine[i];
      if (subtitleLine) subtitle = std::string(trimBlanks(lines.text[subtitleLine]));
      const std::string indexText = !subtitle.empty() ? subtitle : (rest.empty() ? std::string(trimBlanks(lines.text[i])) : rest);
      std::string indexTitle = shortenAtWord(indexText, chapterTitleLength);
      if (!textWidth(indexTitle)) indexTitle = std::string(trimBlanks(lines.text[i]).substr(0, chapterTitleLength));
      if (state.italics) {
        DisplayStream close{codeItem(codes::Italics, at)};
        body.paragraph(close, false, at);
        state.italics = false;
      }
      if (auto error = body.chapter(textWidth(indexTitle) ? std::optional<std::string>(indexTitle) : std::nullopt, at)) return error;
      DisplayStream items;
      if (auto error = inlineOf(trimBlanks(lines.text[i]), lines.number[i], SpaceRule::Flow, items)) return error;
      body.line(LineKind::Centred, items, at);
      if (subtitleLine) {
        if (subtitleLine == i + 2) body.blankLine();
        items.clear();
        if (auto error = inlineOf(subtitle, lines.number[subtitleLine], SpaceRule::Flow, items)) return error;
        body.line(LineKind::Centred, items, {lines.number[subtitleLine], 1});
        i = subtitleLine;
      }
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < count && !blank(end) && !heading[end]) ++end;
    std::size_t minimumIndent = SIZE_MAX;
    for (std::size_t k = i; k < end; ++k) minimumIndent = std::min(minimumIndent, indentOf(lines.text[k]));
    DisplayStream items;
    if (minimumIndent >= 2) {
      // Verse: every line indented; the lines keep their indents beyond the block's own.
      body.poemStart(at);
      for (std::size_t k = i; k < end; ++k) {
        items.clear();
        if (auto error = inlineOf(lines.text[k].substr(minimumIndent), lines.number[k], SpaceRule::Keep, items)) return error;
        if (state.italics) {
          items.push_back(codeItem(codes::Italics, at));
          state.italics = false;
        }
        body.line(LineKind::Verse, items, {lines.number[k], 1});
      }
      body.poemEnd(at);
    } else {
      for (std::size_t k = i; k < end; ++k) {
        if (k > i) items.push_back(characterItem(' ', {lines.number[k], 1}));
        if (auto error = inlineOf(lines.text[k], lines.number[k], SpaceRule::Flow, items)) return error;
      }
      // An italic run the text forgot to close ends with its paragraph.
      if (state.italics) {
        items.push_back(codeItem(codes::Italics, at));
        state.italics = false;
      }
      body.paragraph(items, false, at);
    }
    i = end;
  }
  if (!anyText) return SourceError{{}, "there is no text to press after the title and author lines"};
  body.finish();
  appendDefaultHelpPage({}, out.stream);
  out.stream.insert(out.stream.end(), body.stream().begin(), body.stream().end());
  out.chapters = std::move(body.chapters());
  return std::nullopt;
}

}  // namespace

SourceErrors importPlainText(std::string_view text, const PlainOverrides& overrides, ParsedSource& out,
                             std::vector<std::string>& warnings) {
  out = ParsedSource{};
  InlineState state;
  const std::optional<SourceError> error = importLines(text, overrides, out, warnings, state);
  SourceErrors errors{std::move(state.unshown)};
  if (error) errors.list.push_back(*error);
  return errors;
}

}  // namespace txr::press
