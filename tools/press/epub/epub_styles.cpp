// A small CSS reader for one property: comments dropped, at-rules with a block (@media) read
// for their inner rules or (@font-face, @page) passed over, statements (@import) passed over.
#include "press/epub/epub_styles.h"

#include <cctype>

#include "press/epub/xml_document.h"
#include "press/source/ascii_text.h"

namespace txr::press {
namespace {

// Reduces stylesheets to a list of alignment rules and answers which one applies to an element.
// addSheet removes the comments, addRules cuts the text into blocks, declaredAlignment boils a
// block down to one value, and addRule stores a rule for each selector it can express. alignmentOf
// then compares an element with that list. Sheets must be added in the order the book applies
// them, because between equal rules the later one wins. Each comment becomes a blank, so the words
// around it do not run together, and an unclosed one drops the rest.
std::string withoutComments(std::string_view css) {
  std::string out;
  out.reserve(css.size());
  for (std::size_t i = 0; i < css.size(); ++i) {
    if (css[i] == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      const std::size_t end = css.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
      out += ' ';
    } else {
      out += css[i];
    }
  }
  return out;
}

// The index just past the block that opens at `open`, or the text's end.
std::size_t blockEnd(std::string_view css, std::size_t open) {
  // Nested blocks are counted: in "@media x{p{}}" the first closing brace brings the depth from 2
  // to 1, and only the second ends the block.
  int depth = 0;
  for (std::size_t i = open; i < css.size(); ++i) {
    if (css[i] == '{') ++depth;
    if (css[i] == '}' && --depth == 0) return i + 1;
  }
  return css.size();
}

// Conditional blocks inside conditional blocks are read this deep, no deeper.
constexpr unsigned maxBlockDepth = 4;

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

}  // namespace

// The last text-align in the block decides. A value other than center or right gives Normal, which
// is a statement of its own and overrides a parent, unlike Unset.
Alignment declaredAlignment(std::string_view declarations) {
  Alignment alignment = Alignment::Unset;
  for (std::size_t start = 0; start < declarations.size();) {
    const std::size_t end = std::min(declarations.find(';', start), declarations.size());
    const std::string_view declaration = declarations.substr(start, end - start);
    const std::size_t colon = declaration.find(':');
    if (colon != std::string_view::npos && lowerAscii(trimBlanks(declaration.substr(0, colon))) == "text-align") {
      std::string value = lowerAscii(trimBlanks(declaration.substr(colon + 1)));
      // Cuts off "!important", so "center !important" reads as "center"; it gives the declaration
      // no extra weight.
      if (const std::size_t bang = value.find('!'); bang != std::string::npos) value = std::string(trimBlanks(value.substr(0, bang)));
      alignment = value == "center" ? Alignment::Centre : value == "right" ? Alignment::Right : Alignment::Normal;
    }
    start = end + 1;
  }
  return alignment;
}

void StyleRules::addSheet(std::string_view text) { addRules(withoutComments(text), 0); }

void StyleRules::addRules(std::string_view css, unsigned depth) {
  for (std::size_t at = 0; at < css.size();) {
    // Whichever comes first tells the two forms apart: a semicolon ends a statement, a brace opens
    // a block.
    const std::size_t open = css.find_first_of("{;", at);
    if (open == std::string_view::npos) break;
    const std::string_view prelude = trimBlanks(css.substr(at, open - at));
    if (css[open] == ';') {  // a statement such as @import or @charset
      at = open + 1;
      continue;
    }
    const std::size_t end = blockEnd(css, open);
    // The closing brace is left out of the body, but an unclosed block has none and runs to the
    // end of the text. "p{x}" and "p{x" both give the body "x".
    const std::size_t bodyEnd = css[end - 1] == '}' && end > open + 1 ? end - 1 : end;
    const std::string_view body = css.substr(open + 1, bodyEnd - open - 1);
    if (prelude.starts_with("@media") || prelude.starts_with("@supports")) {
      // The condition is not evaluated, so rules for print count as well. The outermost call has
      // depth 0, so four nested blocks are read and a fifth is passed over, which bounds the
      // recursion.
      if (depth < maxBlockDepth) addRules(body, depth + 1);
    } else if (!prelude.starts_with("@")) {
      addRule(prelude, declaredAlignment(body));
    }
    at = end;
  }
}

// Each selector of a comma list becomes a rule of its own. Blocks that say nothing about alignment
// are not stored, so they can never outrank one that does.
void StyleRules::addRule(std::string_view selectors, Alignment alignment) {
  if (alignment == Alignment::Unset) return;
  for (std::size_t start = 0; start <= selectors.size();) {
    const std::size_t end = std::min(selectors.find(',', start), selectors.size());
    const std::string selector = lowerAscii(trimBlanks(selectors.substr(start, end - start)));
    start = end + 1;
    Rule rule;
    rule.alignment = alignment;
    bool simple = !selector.empty();
    // Takes one part of the selector per turn: "p.note#x" gives element p, class note and id x,
    // with a specificity of 1 + 10 + 100 = 111.
    for (std::size_t i = 0; i < selector.size() && simple;) {
      const char mark = selector[i];
      std::size_t nameEnd = mark == '.' || mark == '#' ? i + 1 : i;
      while (nameEnd < selector.size() && isNameCharacter(selector[nameEnd])) ++nameEnd;
      const std::string name = selector.substr(mark == '.' || mark == '#' ? i + 1 : i, nameEnd - i - (mark == '.' || mark == '#'));
      if (mark == '.' && !name.empty()) {
        rule.classes.push_back(name);
        rule.specificity += 10;
      } else if (mark == '#' && !name.empty()) {
        rule.id = name;
        rule.specificity += 100;
      } else if (i == 0 && mark == '*') {
        // The star is no name character, so nameEnd still equals i; without this step the loop
        // would stay on it for ever.
        nameEnd = 1;
      } else if (i == 0 && !name.empty()) {
        rule.element = name;
        rule.specificity += 1;
      } else {
        simple = false;  // a combinator, an attribute or a pseudo-class
      }
      i = nameEnd;
    }
    // A selector that was only partly understood is dropped whole, since its first part alone
    // would match too many elements.
    if (simple) rules_.push_back(std::move(rule));
  }
}

Alignment StyleRules::alignmentOf(const xmlNode* element) const {
  if (const auto style = attribute(element, "style")) {
    if (const Alignment own = declaredAlignment(*style); own != Alignment::Unset) return own;
  }
  const std::string name = localName(element);
  // Selectors were stored in lower case, so the id is lowered to match.
  const std::string id = lowerAscii(attribute(element, "id").value_or(""));
  Alignment alignment = Alignment::Unset;
  int best = -1;
  for (const Rule& rule : rules_) {
    if (!rule.element.empty() && rule.element != name) continue;
    if (!rule.id.empty() && rule.id != id) continue;
    bool classes = true;
    for (const std::string& word : rule.classes) classes = classes && hasClassWord(element, word);
    // Only a lower specificity is refused, so an equal rule further down the list replaces the
    // earlier one.
    if (!classes || rule.specificity < best) continue;
    best = rule.specificity;
    alignment = rule.alignment;
  }
  return alignment;
}

}  // namespace txr::press
