// The body is read back with the rules the body builder lays it out by: a paragraph break
// starts a paragraph, line breaks before a block are its blank source lines, the reset code
// and a line break open a chapter, and a line break inside a paragraph is a hard break when
// the paragraph's text goes on after it.
#include "press/source/source_writer.h"

#include <map>

#include "layout/formatting_codes.h"
#include "platform/character_set.h"
#include "press/source/capitalisation.h"
#include "press/source/tokenizer.h"

namespace txr::press {
namespace {

// Counted in display items, not source bytes: escapes, the "> " prefix and a closing backslash
// come on top.
constexpr std::size_t wrapColumn = 76;

// Decides which bytes of a mark string become Code items. A layout code left out of this list
// would reach inlineText() as a character and be written as the picture of its code.
bool isLayoutCodeInMark(std::uint8_t b) {
  switch (b) {
    case codes::LineBreak: case codes::ParagraphBreak: case codes::Italics: case codes::ResetFormat:
    case codes::Dash: case codes::Rule: case codes::CentreLine: case codes::StarLine: case codes::RightAlign:
    case codes::Poetry: case codes::Note: case codes::Quotation: case codes::FourSpaces:
      return true;
    default:
      return false;
  }
}

// The kind is tested as well as the byte, because the bytes of a word become Character items
// whatever their value.
bool isCode(const DisplayItem& item, std::uint8_t code) { return item.kind == ItemKind::Code && item.byte == code; }
bool isSpace(const DisplayItem& item) { return item.kind == ItemKind::Character && item.byte == ' '; }

// Source text for a run of inline items; `noteOpen` follows the braces across calls.
std::string inlineText(const DisplayStream& items, std::size_t from, std::size_t to, bool& noteOpen) {
  // Works on the half-open range [from, to). Calls must follow stream order, since one note code
  // serves for both braces and `noteOpen` alone tells which is due.
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    const DisplayItem& item = items[i];
    if (item.kind == ItemKind::Code) {
      switch (item.byte) {
        case codes::Italics: out += '_'; break;
        case codes::Note: out += noteOpen ? '}' : '{'; noteOpen = !noteOpen; break;
        case codes::Dash: out += "\u2014"; break;
        case codes::FourSpaces: out += "\\t"; break;
        default: break;
      }
      continue;
    }
    const std::uint8_t b = item.byte;
    // These four characters are markup in running text, so a literal one needs a backslash.
    if (b == '\\' || b == '_' || b == '{' || b == '}') out += '\\';
    // Splits a run of hyphens so that no bare pair is left to be read as markup: two become \--
    // and three become \-\--. The last hyphen of a run needs no escape.
    if (b == '-' && i + 1 < to && items[i + 1].kind == ItemKind::Character && items[i + 1].byte == '-') out += '\\';
    // Codes below the space are pictures (a heart, a note), written as the characters they show.
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else {
      out += utf8OfCode(b);
    }
  }
  return out;
}

// Makes a line's first character literal when the parser would read it as markup.
std::string guardLineStart(std::string line) {
  // Leading blanks are kept and the backslash goes after them, so "  * x" becomes "  \* x". A
  // character that inlineText() already escaped starts with the backslash, which is not in the
  // list, and is not escaped twice.
  const std::size_t first = line.find_first_not_of(' ');
  if (first != std::string::npos && std::string_view("#^>@-*").find(line[first]) != std::string_view::npos) {
    line.insert(first, "\\");
  }
  return line;
}

// Walks the items once from `start`, with pos_ as the only cursor, and appends source lines to the
// caller's vector. It holds references to the items and the lines, so both must outlive it.
class BodyWriter {
 public:
  BodyWriter(const DisplayStream& items, std::size_t start, std::vector<std::optional<std::string>> titles,
             std::vector<std::string>& lines)
      : items_(items), pos_(start), titles_(std::move(titles)), lines_(lines) {}
  std::string write();

 private:
  std::size_t lineBreaksAt(std::size_t at) const {
    std::size_t k = 0;
    while (at + k < items_.size() && isCode(items_[at + k], codes::LineBreak)) ++k;
    return k;
  }
  // A line break inside a paragraph's text, rather than the one that ends the paragraph:
  // the text goes on after it, or only more line breaks and the next paragraph (or the end)
  // follow, which no block but a paragraph's own hard breaks would give.
  bool hardBreakAt(std::size_t at, bool quotation) const {
    std::size_t next = at + 1;
    while (next < items_.size() && isCode(items_[next], codes::LineBreak)) ++next;
    // Nothing but line breaks up to the end: they all belong to the paragraph as hard breaks.
    if (next >= items_.size()) return true;
    const DisplayItem& item = items_[next];
    if (isCode(item, codes::ParagraphBreak) || (quotation && isCode(item, codes::Quotation))) return true;
    // Two or more breaks before anything else are the paragraph's end and blank source lines.
    if (next != at + 1) return false;
    // A space after a single break is taken for the three spaces that open a new paragraph, so it
    // ends this one.
    if (item.kind == ItemKind::Character) return item.byte != ' ';
    return isCode(item, codes::Italics) || isCode(item, codes::Note) || isCode(item, codes::Dash) ||
           isCode(item, codes::FourSpaces);
  }
  void blanks(std::size_t count) { lines_.insert(lines_.end(), count, std::string()); }
  std::string prose();
  std::string lineText(std::size_t& at, std::string& error);
  void chapterLine();

  const DisplayStream& items_;
  std::size_t pos_;
  std::vector<std::optional<std::string>> titles_;
  // Moves on once per chapterLine() call, so the titles must be in the order of the chapter
  // boundaries in the stream.
  std::size_t nextTitle_ = 0;
  std::vector<std::string>& lines_;
  // Kept across lines and blocks, so that a note opened in one line is closed with '}' in a later
  // one.
  bool noteOpen_ = false;
  std::optional<std::size_t> chapterLineIndex_;  // a chapter line just written, for "# " merging
};

void BodyWriter::chapterLine() {
  const std::optional<std::string> title = nextTitle_ < titles_.size() ? titles_[nextTitle_] : std::nullopt;
  ++nextTitle_;
  lines_.push_back(title ? "@chapter " + *title : "@chapter");
  chapterLineIndex_ = lines_.size() - 1;
}

// Reads up to the next line break and leaves `at` just past it, or at the end of the stream. Only
// inline codes may stand in the line; on any other code or a boundary `error` is set and `at`
// stays on the offending item.
std::string BodyWriter::lineText(std::size_t& at, std::string& error) {
  const std::size_t from = at;
  for (; at < items_.size() && !isCode(items_[at], codes::LineBreak); ++at) {
    const DisplayItem& item = items_[at];
    if (item.kind == ItemKind::Boundary ||
        (item.kind == ItemKind::Code && !isCode(item, codes::Italics) && !isCode(item, codes::Note) &&
         !isCode(item, codes::Dash) && !isCode(item, codes::FourSpaces))) {
      error = "a layout code inside a line";
      return {};
    }
  }
  const std::string text = inlineText(items_, from, at, noteOpen_);
  if (at < items_.size()) ++at;  // the line break
  return text;
}

// Expects pos_ on the first item of the paragraph, its opening break or three spaces already
// passed. It first splits the text at hard breaks, then wraps each piece. Returns an empty string
// on success, otherwise the reason; an unquoted paragraph leaves pos_ on the break that ended it,
// for write() to handle.
std::string BodyWriter::prose() {
  const bool quotation = pos_ < items_.size() && isCode(items_[pos_], codes::Quotation);
  if (quotation) ++pos_;
  const std::string prefix = quotation ? "> " : "";
  std::vector<std::pair<std::size_t, std::size_t>> pieces;  // source lines split at hard breaks
  const std::size_t textStart = pos_;
  std::size_t from = pos_;
  for (; pos_ < items_.size(); ++pos_) {
    const DisplayItem& item = items_[pos_];
    if (item.kind == ItemKind::Boundary) return "a checkpoint inside a paragraph";
    if (quotation && isCode(item, codes::Quotation)) break;
    if (isCode(item, codes::ParagraphBreak)) break;
    if (isCode(item, codes::LineBreak)) {
      // A paragraph without text before its first break is a line of a hard break alone.
      if (pos_ != textStart && !hardBreakAt(pos_, quotation)) break;
      // The piece leaves the break itself out: "ab", a break and "cd" give [0,2) and [3,5),
      // counted from the start of the text.
      pieces.push_back({from, pos_});
      from = pos_ + 1;
    }
  }
  pieces.push_back({from, pos_});
  // Hard breaks at the very end leave an empty last piece: the break belongs to the one before.
  const bool endsInHardBreak = pieces.size() > 1 && pieces.back().first == pieces.back().second;
  // "ab" and two final breaks give [0,2), [3,3) and [4,4). Dropping the last leaves two pieces,
  // both hard, written as "ab\" and a line with a backslash alone.
  if (endsInHardBreak) pieces.pop_back();
  if (quotation) {
    if (pos_ >= items_.size()) return "a quotation that never ends";
    ++pos_;
  }
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const bool hard = p + 1 < pieces.size() || endsInHardBreak;
    // Wrap at spaces so that the source stays readable; the parser joins lines with a space.
    std::size_t start = pieces[p].first;
    const std::size_t end = pieces[p].second;
    while (true) {
      std::size_t cut = end;
      std::size_t width = 0;
      // `end` here means that no space has been seen yet. A word longer than the column is
      // therefore not cut; the line runs on to the first space after it.
      std::size_t lastSpace = end;
      for (std::size_t i = start; i < end; ++i) {
        if (isSpace(items_[i])) lastSpace = i;
        // With 80 items and the only space at 70, the width passes 76 at item 76: the line takes
        // items 0 to 69 and the next starts at 71.
        if (++width > wrapColumn && lastSpace != end) {
          cut = lastSpace;
          break;
        }
      }
      // Each wrapped line is guarded, not just the first, because wrapping can bring a '#' or '-'
      // to the front of a line.
      std::string text = guardLineStart(inlineText(items_, start, cut, noteOpen_));
      if (cut == end) {
        // Only the last source line of a piece carries the backslash; the wrapped lines before it
        // must be joined again.
        if (hard) text += '\\';
        lines_.push_back(prefix + text);
        break;
      }
      lines_.push_back(prefix + text);
      start = cut + 1;
    }
  }
  return {};
}

// Alternates between two states. After a paragraph, one break either starts the next paragraph or
// ends this one; otherwise the line breaks ahead are counted and the item after them chooses the
// block. Returns an empty string, or the reason the stream cannot be written.
std::string BodyWriter::write() {
  enum class Last { Lines, Prose } last = Last::Lines;
  // The first chapter has no Boundary item, since the help page's end marks its start, so its line
  // is written before the loop and takes the first title.
  chapterLine();
  while (pos_ < items_.size()) {
    if (last == Last::Prose) {
      if (isCode(items_[pos_], codes::ParagraphBreak)) {
        ++pos_;
        blanks(1);
        if (auto error = prose(); !error.empty()) return error;
        continue;
      }
      if (!isCode(items_[pos_], codes::LineBreak)) return "unexpected text after a paragraph";
      // The break that ends a paragraph is consumed here, so that lineBreaksAt() counts only blank
      // lines: three breaks before a centred line give two.
      ++pos_;
      last = Last::Lines;
      continue;
    }
    const std::size_t k = lineBreaksAt(pos_);
    const std::size_t at = pos_ + k;
    if (at >= items_.size()) {
      blanks(k);
      break;
    }
    const DisplayItem& item = items_[at];
    std::optional<std::size_t> mergeable = chapterLineIndex_;
    // Cleared for each block, so only the one directly after a chapter line can merge with it.
    chapterLineIndex_.reset();
    if (isCode(item, codes::ParagraphBreak)) {
      // The paragraph break stands for a blank line of its own, on top of the k counted before it.
      blanks(k + 1);
      pos_ = at + 1;
      if (auto error = prose(); !error.empty()) return error;
      last = Last::Prose;
    } else if (isCode(item, codes::ResetFormat) && at + 1 < items_.size() && isCode(items_[at + 1], codes::LineBreak)) {
      blanks(k + 1);
      pos_ = at + 2;
      // A boundary right after the opening takes the next title. Without one the chapter line
      // stays bare and no title is used up, which keeps later titles in step.
      if (pos_ < items_.size() && items_[pos_].kind == ItemKind::Boundary) {
        ++pos_;
        chapterLine();
      } else {
        lines_.push_back("@chapter");
        chapterLineIndex_ = lines_.size() - 1;
      }
    } else if (isCode(item, codes::CentreLine) || isCode(item, codes::RightAlign)) {
      blanks(k);
      pos_ = at + 1;
      std::string error;
      const std::string text = lineText(pos_, error);
      if (!error.empty()) return error;
      const bool centred = item.byte == codes::CentreLine;
      // A centred line that repeats the title directly below its chapter line is folded into it:
      // "@chapter One" and a centred "One" become "# One". A bare "@chapter" cannot match, because
      // the compared text has a space after the word.
      if (centred && k == 0 && mergeable && lines_[*mergeable] == "@chapter " + text) {
        lines_[*mergeable] = "# " + text;
      } else {
        lines_.push_back((centred ? "^ " : ">> ") + text);
      }
    } else if (isCode(item, codes::Rule) || isCode(item, codes::StarLine)) {
      blanks(k);
      lines_.push_back(item.byte == codes::Rule ? "---" : "***");
      // No line break is consumed after a rule or star line, so one that follows counts as a blank
      // line.
      pos_ = at + 1;
    } else if (isCode(item, codes::Poetry)) {
      blanks(k);
      lines_.push_back("@poem");
      pos_ = at + 1;
      while (true) {
        const std::size_t rows = lineBreaksAt(pos_);
        if (pos_ + rows >= items_.size()) return "a poem that never ends";
        // lineText() has already taken each verse's own break, so the breaks found here are blank
        // rows.
        blanks(rows);
        pos_ += rows;
        // The closing code is recognised only at the start of a row; inside a verse lineText()
        // refuses it.
        if (isCode(items_[pos_], codes::Poetry)) {
          ++pos_;
          break;
        }
        std::string error;
        const std::string text = lineText(pos_, error);
        if (!error.empty()) return error;
        lines_.push_back(guardLineStart(text));
      }
      lines_.push_back("@end");
    } else if (k == 0 && at + 2 < items_.size() && isSpace(items_[at]) && isSpace(items_[at + 1]) &&
               isSpace(items_[at + 2])) {
      // Three spaces with no blank line before them open a paragraph. They are dropped here, as
      // the source does not spell out the indent.
      pos_ = at + 3;
      if (auto error = prose(); !error.empty()) return error;
      last = Last::Prose;
    } else {
      return "a block the source cannot say";
    }
  }
  return {};
}

// The help page's rows, the reset code before the last line break left out.
std::vector<std::string> helpLines(const DisplayStream& items, std::size_t end) {
  // Each line break ends one row, and an empty row stays as an empty line. Rows with a prefix need
  // no guard, since their first character is no longer at the line's start.
  std::vector<std::string> rows;
  bool noteOpen = false;
  for (std::size_t i = 0; i < end;) {
    if (isCode(items[i], codes::Rule) || isCode(items[i], codes::StarLine)) {
      rows.push_back(items[i].byte == codes::Rule ? "---" : "***");
      ++i;
      continue;
    }
    std::string prefix;
    if (isCode(items[i], codes::CentreLine)) prefix = "^ ";
    if (isCode(items[i], codes::RightAlign)) prefix = ">> ";
    if (!prefix.empty()) ++i;
    std::size_t stop = i;
    while (stop < end && !isCode(items[stop], codes::LineBreak)) ++stop;
    std::size_t textEnd = stop;
    if (textEnd > i && isCode(items[textEnd - 1], codes::ResetFormat)) --textEnd;
    std::string text = inlineText(items, i, textEnd, noteOpen);
    rows.push_back(prefix.empty() ? guardLineStart(text) : prefix + text);
    i = stop + 1;
  }
  return rows;
}

}  // namespace

// Works in stages on the stored tokens: mark the boundaries, undo the checkpoint splits, restore
// the capitals, expand to display items, then write the lines. The boundaries must be set before
// expansion, which turns them into items.
WrittenSource writeBookSource(const std::vector<std::vector<std::uint8_t>>& texts,
                              const std::array<std::uint32_t, checkpoints>& checkpointTokens,
                              const EditionFile& edition, const std::optional<std::string>& pictureName) {
  WrittenSource result;
  if (texts.empty()) {
    result.error = "the stream is empty";
    return result;
  }
  std::vector<ShownToken> stored;
  stored.reserve(texts.size());
  // The last text is the end code and is left out.
  for (std::size_t t = 0; t + 1 < texts.size(); ++t) {
    stored.push_back({texts[t], !texts[t].empty() && beginsWord(texts[t][0]), {}, std::nullopt});
  }
  // Keyed by the token count before the chapter, so the chapters come out in stream order whatever
  // their order in the edition; of two at one place the later entry wins.
  std::map<std::uint32_t, std::optional<std::string>> chapterTitle;
  for (const EditionChapter& chapter : edition.chapters) {
    if (chapter.checkpoint < checkpoints) chapterTitle[checkpointTokens[chapter.checkpoint]] = chapter.title;
  }
  const std::uint32_t helpEnd = checkpointTokens[1];
  // helpEnd - 1 is used as an index below, so zero and anything past the stream are refused first.
  if (helpEnd == 0 || helpEnd > stored.size()) {
    result.error = "the first chapter's checkpoint lies outside the stream";
    return result;
  }
  stored[helpEnd - 1].boundaryAfter = BoundaryKind::HelpEnd;
  std::vector<std::optional<std::string>> titles{chapterTitle.contains(helpEnd) ? chapterTitle[helpEnd] : std::nullopt};
  for (const auto& [after, title] : chapterTitle) {
    if (after > helpEnd && after <= stored.size()) {
      stored[after - 1].boundaryAfter = BoundaryKind::ChapterStart;
      // Pushed together with its boundary, which keeps the titles and the Boundary items in the
      // same order for BodyWriter.
      titles.push_back(title);
    }
  }
  // Paragraph breaks that were turned into a line break and three spaces for a checkpoint.
  for (unsigned i = checkpoints; i-- > 2;) {
    // The loop counts down because erasing a token shifts those after it; in a rising table the
    // checkpoints still to come point before the gap.
    const std::uint32_t after = checkpointTokens[i];
    if (after == 0 || after >= stored.size() || chapterTitle.contains(after)) continue;
    const std::vector<std::uint8_t>& before = stored[after - 1].bytes;
    // A reset code before the line break opens a chapter, so that break must stay as it is.
    const bool opensChapter = before.size() >= 2 && before[before.size() - 2] == codes::ResetFormat;
    if (stored[after].bytes == std::vector<std::uint8_t>{' ', ' ', ' '} && !stored[after - 1].word && !before.empty() &&
        before.back() == codes::LineBreak && !opensChapter) {
      // For example, {'.', LineBreak} followed by three spaces becomes {'.', ParagraphBreak}, and
      // the token of spaces goes.
      stored[after - 1].bytes.back() = codes::ParagraphBreak;
      stored.erase(stored.begin() + after);
    }
  }
  const std::vector<ShownToken> shown = showCapitalisation(stored);
  DisplayStream items;
  std::size_t helpItems = 0;
  for (std::size_t t = 0; t < shown.size(); ++t) {
    const ShownToken& token = shown[t];
    if (token.word) {
      // The stored stream leaves out a single space between two words, so it is put back here,
      // except across a boundary.
      if (t > 0 && shown[t - 1].word && !shown[t - 1].boundaryAfter) items.push_back(characterItem(' ', {}));
      for (std::uint8_t b : token.bytes) items.push_back(characterItem(b, {}));
    } else {
      for (std::uint8_t b : token.bytes) {
        items.push_back(isLayoutCodeInMark(b) ? codeItem(b, {}) : characterItem(b, {}));
      }
    }
    if (token.boundaryAfter == BoundaryKind::HelpEnd) {
      // The help page's end is kept as an item index, not as a Boundary item; it splits the items
      // between helpLines() and BodyWriter.
      helpItems = items.size();
    } else if (token.boundaryAfter) {
      items.push_back({ItemKind::Boundary, static_cast<std::uint8_t>(*token.boundaryAfter), {}});
    }
  }
  std::vector<std::string> lines;
  lines.push_back("@title " + edition.texts.title);
  lines.push_back("@author " + edition.texts.author);
  if (!edition.texts.year.empty()) lines.push_back("@year " + edition.texts.year);
  for (const std::string& notice : edition.texts.notice) lines.push_back(notice.empty() ? "@notice" : "@notice " + notice);
  if (pictureName) lines.push_back("@picture " + *pictureName);
  lines.push_back("");
  lines.push_back("@help");
  for (std::string& row : helpLines(items, helpItems)) lines.push_back(std::move(row));
  lines.push_back("@end");
  lines.push_back("");
  BodyWriter body(items, helpItems, titles, lines);
  result.error = body.write();
  // The lines gathered so far are written even when the body failed, so the text may be partial
  // and `error` has to be checked first.
  for (const std::string& line : lines) result.text += line + "\n";
  return result;
}

}  // namespace txr::press
