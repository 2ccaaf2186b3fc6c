// Help rows: "^ " centres a row, ">> " right-aligns it, "---" and "***" are a rule and a star
// line, anything else is a row as written (leading blanks kept). The last row carries the
// reset code before its line break, so that reading starts after it in the seek state.
#include "press/source/help_page.h"

#include "layout/formatting_codes.h"
#include "press/source/inline_text.h"

namespace txr::press {
namespace {

// Turns help rows into the display items of a full 25-row screen that ends with a reset code, a
// line break and the help-end boundary. Each row goes through parseInlineText with one shared
// InlineState, so italics may run over several rows. Its width is then summed in screen cells: one
// for a character, two for a dash, four for the four-space code, none for other codes. The
// built-in page takes the same path once, is kept, and gets its end positions replaced on each
// use. After an error, out may already hold earlier rows.
unsigned cellWidth(const DisplayItem& item) {
  if (item.kind == ItemKind::Character) return 1;
  if (item.byte == codes::Dash) return 2;
  if (item.byte == codes::FourSpaces) return 4;
  return 0;
}

// The default rows stand nowhere in a source; what its layout puts at the block's end is marked.
constexpr SourcePosition atBlockEnd{0xFFFFFFFF, 0xFFFFFFFF};

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// These rows pass through the inline parser like a source's own, so the backslash key is escaped
// twice: four in the literal, two in the row, one on the screen. The 22 rows leave three to the
// padding, which keeps the last row blank.
const std::vector<std::string_view> defaultRows = {
    "^ Keys of this reader",
    "",
    "  PgDn      the next screen               PgUp      the screen before",
    "  Down      one line further              Up        one line back",
    "  Home      back to the chapter's start   End       on to the chapter's end",
    "  G, Left or Right    choose a chapter (or a bookmark) and go there",
    "  F         find a word                   A         find it again",
    "  B         bookmarks: set, label, go     \\\\         go to a bookmark",
    "  Tab       return to where you were before the last jump",
    "  W         show the chapter and how far into the book you are",
    "  Space     let the text scroll by itself: + and - set the pace, Space pauses,",
    "            a command key stops it and runs (the left mouse button is Space too)",
    "  N         notes hidden, marked or shown in full    0 then N   hide notes",
    "  '         plain characters on or off    C         copy to a printer or file",
    "  M         set the margins               D         change the colours",
    "  S         save these settings           P         the title picture",
    "  F1 or H   this page                     Esc or Q  leave, E  exit and save",
    "",
    "  Leaving offers three ways out: quit and forget this session's changes, save",
    "  the settings and exit, or save them and keep the book's colours afterwards.",
    "",
    "^ Press any key to go back to the book.",
};

}  // namespace

const std::vector<std::string_view>& defaultHelpRows() { return defaultRows; }

void appendDefaultHelpPage(SourcePosition blockEnd, DisplayStream& out) {
  // Built on the first call and copied from then on. Its end items carry the marker position,
  // since the real block end differs from call to call.
  static const DisplayStream page = [] {
    std::vector<HelpRowSource> rows;
    for (std::string_view row : defaultRows) rows.push_back({std::string(row), {}});
    DisplayStream laidOut;
    std::vector<SourceError> unshown;
    buildHelpPage(rows, atBlockEnd, laidOut, unshown);
    return laidOut;
  }();
  const std::size_t first = out.size();
  out.insert(out.end(), page.begin(), page.end());
  for (std::size_t i = first; i < out.size(); ++i) {
    if (out[i].at.line == atBlockEnd.line && out[i].at.column == atBlockEnd.column) out[i].at = blockEnd;
  }
}

std::optional<SourceError> buildHelpPage(const std::vector<HelpRowSource>& rows, SourcePosition blockEnd,
                                         DisplayStream& out, std::vector<SourceError>& unshown) {
  if (rows.size() > helpRows) {
    return SourceError{rows[helpRows].at, "the help page has " + std::to_string(rows.size()) +
                                              " rows; one screen holds " + std::to_string(helpRows)};
  }
  InlineState state;
  for (unsigned index = 0; index < helpRows; ++index) {
    const bool last = index + 1 == helpRows;
    if (index >= rows.size()) {
      // Refused whether the rows fill the page or empty ones pad it, so that a page reads the
      // same written either way.
      if (index == rows.size() && state.italics) {
        return SourceError{blockEnd, "italics are still open at the end of the help page"};
      }
      // A padded last row ends like a written one, with the reset code before the break, so the
      // layout flags are back at their defaults when the book's text begins.
      if (last) out.push_back(codeItem(codes::ResetFormat, blockEnd));
      out.push_back(codeItem(codes::LineBreak, blockEnd));
      continue;
    }
    const HelpRowSource& row = rows[index];
    std::string_view text = row.text;
    std::uint8_t alignment = 0;
    SourcePosition textAt = row.at;
    // Compared before the inline parse, which would read "---" as a dash and a hyphen. The code
    // takes up the row by itself, and no line break is added after it.
    if (text == "---" || text == "***") {
      if (last) return SourceError{row.at, "the last help row lies under the version text; leave it blank"};
      out.push_back(codeItem(text == "---" ? codes::Rule : codes::StarLine, row.at));
      continue;
    }
    if (startsWith(text, "^ ") || startsWith(text, ">> ")) {
      alignment = text[0] == '^' ? codes::CentreLine : codes::RightAlign;
      const std::size_t skip = text[0] == '^' ? 2 : 3;
      text.remove_prefix(skip);
      // Keeps positions true to the source: the K of "^ Keys" is reported two columns after the
      // row's start.
      textAt.column += static_cast<std::uint32_t>(skip);
      if (last) return SourceError{row.at, "the last help row cannot be centred or right-aligned"};
    }
    DisplayStream items;
    const auto error = parseInlineText(text, textAt, alignment ? SpaceRule::Flow : SpaceRule::Keep, state, items);
    // Taken over before the error is looked at, so characters found ahead of it are still
    // reported. The list is cleared because the state lives on, and the next row would add them
    // again.
    unshown.insert(unshown.end(), state.unshown.begin(), state.unshown.end());
    state.unshown.clear();
    if (error) return error;
    if (state.note) return SourceError{row.at, "the help page cannot hold notes"};
    unsigned width = 0;
    for (const DisplayItem& item : items) {
      // A note closed within the row leaves state.note false, so its code is looked for as well.
      if (item.kind == ItemKind::Code && item.byte == codes::Note) {
        return SourceError{item.at, "the help page cannot hold notes"};
      }
      width += cellWidth(item);
    }
    if (width > helpColumns) {
      return SourceError{row.at, "help row " + std::to_string(index + 1) + " is " + std::to_string(width) +
                                     " cells wide; the screen has " + std::to_string(helpColumns)};
    }
    if (last) {
      unsigned column = 0;
      for (const DisplayItem& item : items) {
        const unsigned cells = cellWidth(item);
        const bool blank = item.kind == ItemKind::Character && item.byte == ' ';
        // Refuses an item that overlaps columns 69 to 78, counted from 0: a dash at column 68 also
        // fills 69, as 68 + 2 > 69, while a letter at 68 passes.
        if (!blank && cells > 0 && column + cells > versionColumn && column < versionColumn + versionLength) {
          return SourceError{item.at, "the last help row must stay blank from column 70 on, where the version is shown"};
        }
        column += cells;
      }
    }
    if (alignment) out.push_back(codeItem(alignment, row.at));
    out.insert(out.end(), items.begin(), items.end());
    if (last) {
      if (state.italics) return SourceError{row.at, "italics are still open at the end of the help page"};
      out.push_back(codeItem(codes::ResetFormat, row.at));
    }
    out.push_back(codeItem(codes::LineBreak, row.at));
  }
  // planCheckpoints takes this boundary as the start of the first chapter, so it comes after the
  // last row's break.
  out.push_back({ItemKind::Boundary, static_cast<std::uint8_t>(BoundaryKind::HelpEnd), blockEnd});
  return std::nullopt;
}

}  // namespace txr::press
