// Inline markup: "_" toggles italics, "{" and "}" open and close a note, "--" and the em dash
// are the dash code, "\t" the four-space code, a backslash makes the next mark literal.
#include "press/source/inline_text.h"

#include <cstdio>
#include <string>

#include "layout/formatting_codes.h"
#include "platform/character_set.h"

namespace txr::press {
namespace {

// Turns a stretch of UTF-8 source text into display items, each with the source column it came
// from. parseInlineText decodes the whole text, then walks through it once, dealing with blanks,
// escapes and marks before it hands what is left to textCodeOf, which gives the book's byte or the
// reason there is none. Open italics and notes stay in the caller's InlineState, so they can run
// on into the next call, and the caller has to check them at the end of its block.
constexpr char32_t emDash = 0x2014;
constexpr char32_t ellipsis = 0x2026;
constexpr char32_t leftSingleQuote = 0x2018;
constexpr char32_t rightSingleQuote = 0x2019;

// Codes that act as layout codes in a mark string, so no character may stand for them.
bool isLayoutCode(std::uint8_t code) {
  if (code == codes::LineBreak || code == codes::ParagraphBreak) return true;
  if (code < 0xC0 || code > 0xD0) return false;
  // These three codes lie inside the layout range but may still stand for characters.
  return code != 0xC2 && code != 0xCB && code != 0xCF;
}

bool isBlank(char32_t c) { return c == ' ' || c == '\t'; }

std::string codePointName(char32_t character) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(character));
  return buffer;
}

}  // namespace

std::optional<std::uint8_t> textCodeOf(char32_t character, std::string& whyNot) {
  if (character == leftSingleQuote || character == rightSingleQuote) return std::uint8_t{'\''};
  // This byte is not ' ', so the blank handling below neither folds nor trims it.
  if (character == 0x00A0) return std::uint8_t{0xFF};
  const std::optional<std::uint8_t> code = codeOfUnicode(character);
  if (!code) {
    whyNot = "the character " + codePointName(character) + " has no code in the book's character set";
    return std::nullopt;
  }
  if (isLayoutCode(*code)) {
    whyNot = "the character " + codePointName(character) + " is a layout code of the book and cannot be shown";
    return std::nullopt;
  }
  return code;
}

std::optional<SourceError> parseInlineText(std::string_view text, SourcePosition start, SpaceRule spaces,
                                           InlineState& state, DisplayStream& out) {
  // Decode first, so columns count characters and blanks can be judged with look-ahead.
  std::u32string chars;
  {
    std::size_t offset = 0;
    while (offset < text.size()) {
      const std::optional<char32_t> decoded = decodeUtf8(text, offset);
      if (!decoded) {
        return SourceError{{start.line, start.column + static_cast<std::uint32_t>(chars.size())}, "malformed UTF-8"};
      }
      chars.push_back(*decoded);
    }
  }
  std::size_t end = chars.size();
  while (end > 0 && isBlank(chars[end - 1])) --end;
  std::size_t i = 0;
  if (spaces == SpaceRule::Flow) {
    while (i < end && isBlank(chars[i])) ++i;
  }
  const auto at = [&](std::size_t index) {
    return SourcePosition{start.line, start.column + static_cast<std::uint32_t>(index)};
  };
  const auto lastIsSpace = [&] {
    return !out.empty() && out.back().kind == ItemKind::Character && out.back().byte == ' ';
  };
  for (; i < end; ++i) {
    const char32_t c = chars[i];
    const SourcePosition here = at(i);
    if (isBlank(c)) {
      if (spaces == SpaceRule::Flow) {
        // Inside a note the label brings its own space; before the closing brace none is kept.
        if (lastIsSpace()) continue;
        // The same code opens and closes a note. Only after the opening is state.note true, so a
        // space after a closed note is kept.
        if (!out.empty() && out.back().kind == ItemKind::Code && out.back().byte == codes::Note && state.note) continue;
        if (i + 1 < end && chars[i + 1] == '}' && state.note) continue;
      }
      // A tab in the source becomes one space here; only the escape gives the four-space code.
      out.push_back(characterItem(' ', here));
      continue;
    }
    if (c == '\\') {
      // Trailing blanks are already cut off, so a backslash followed only by blanks ends up here
      // too.
      if (i + 1 >= end) return SourceError{here, "a backslash must be followed by the character it makes literal"};
      const char32_t next = chars[++i];
      if (next == 't') {
        out.push_back(codeItem(codes::FourSpaces, here));
        continue;
      }
      // Some of these are marks only at the start of a row, where the backslash hides them from
      // the caller's test: a help row "\^ a" shows "^ a" and is not centred.
      if (std::u32string_view(U"\\_{}#^>-*@").find(next) == std::u32string_view::npos) {
        return SourceError{here, "unknown escape; a backslash makes one of \\ _ { } # ^ > - * @ literal, or \\t"};
      }
      // The accepted marks are all ASCII, so the cast keeps their value.
      out.push_back(characterItem(static_cast<std::uint8_t>(next), here));
      continue;
    }
    if (c == '_') {
      state.italics = !state.italics;
      out.push_back(codeItem(codes::Italics, here));
      continue;
    }
    if (c == '{') {
      if (state.note) return SourceError{here, "a note cannot hold another note"};
      state.note = true;
      out.push_back(codeItem(codes::Note, here));
      // The label "<Note:" is followed by its own space.
      while (i + 1 < end && isBlank(chars[i + 1])) ++i;
      continue;
    }
    if (c == '}') {
      if (!state.note) return SourceError{here, "a closing brace without an open note"};
      state.note = false;
      if (lastIsSpace() && spaces == SpaceRule::Keep) out.pop_back();
      out.push_back(codeItem(codes::Note, here));
      continue;
    }
    // Pairs are taken from the left: "---" gives a dash code and one hyphen, while "\-\-" gives
    // two hyphens.
    if (c == emDash || (c == '-' && i + 1 < end && chars[i + 1] == '-')) {
      if (c == '-') ++i;
      out.push_back(codeItem(codes::Dash, here));
      continue;
    }
    if (c == ellipsis) {
      for (int k = 0; k < 3; ++k) out.push_back(characterItem('.', here));
      continue;
    }
    std::string whyNot;
    const std::optional<std::uint8_t> code = textCodeOf(c, whyNot);
    if (!code) {
      // Noted and left out, so that one pass can collect several of them. The function still
      // returns no error, so the caller has to look at state.unshown.
      state.unshown.push_back({here, whyNot});
      continue;
    }
    out.push_back(characterItem(*code, here));
  }
  return std::nullopt;
}

}  // namespace txr::press
