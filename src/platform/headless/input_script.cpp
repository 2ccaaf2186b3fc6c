// The key-script language of the headless reader.
#include "platform/headless/input_script.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/bios_keys.h"
#include "platform/character_set.h"

namespace txr {
namespace {

// Turns script text into a list of input actions in one pass with a single index. parseInputScript
// skips blanks and comments, makes one key of each character in quoted text, and matches other
// items against the click, hold and wait words before asking keyEventNamed, which searches this
// table and then falls back to single characters. The first item it cannot read ends the pass with
// error set, and the actions parsed before it stay in script.
constexpr std::array<std::pair<std::string_view, KeyEvent>, 23> namedKeys{{
    {"PgUp", keys::pageUp},       {"PgDn", keys::pageDown},       {"Up", keys::up},
    {"Down", keys::down},         {"Left", keys::left},           {"Right", keys::right},
    {"Home", keys::home},         {"End", keys::end},             {"Enter", keys::enter},
    {"Esc", keys::escape},        {"Tab", keys::tab},             {"Space", keys::space},
    {"Backspace", keys::backspace}, {"Ins", keys::insert},        {"Del", keys::del},
    {"F1", keys::f1},             {"Shift+F1", keys::shiftF1},    {"Ctrl+Left", keys::ctrlLeft},
    {"Ctrl+Right", keys::ctrlRight}, {"Ctrl+V", keys::ctrlV},     {"Ctrl+D", keys::ctrlD},
    {"Ctrl+PadLeft", keys::ctrlPadLeft}, {"Ctrl+PadRight", keys::ctrlPadRight},
}};

// Marks that name their own key, the accents of the line editor's compositions among them.
constexpr std::string_view singleCharacterKeys = "'\\-+=.^`~,";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The digits must fill the rest of the item. from_chars takes no sign for an unsigned type and
// reports overflow, so Wait:20 gives 20, while Wait:, Wait:-1, Wait:5s and Wait:4294967296 give
// nothing and the parser reports them as unknown key names.
std::optional<std::uint32_t> countAfter(std::string_view item, std::string_view prefix) {
  if (item.size() <= prefix.size() || item.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = item.substr(prefix.size());
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

// Names match exactly, case included: Enter is found, enter is not.
std::optional<KeyEvent> keyEventNamed(std::string_view name) {
  for (const auto& [keyName, event] : namedKeys) {
    if (keyName == name) return event;
  }
  if (name.size() == 1) {
    const char c = name[0];
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (letterOrDigit || singleCharacterKeys.find(c) != std::string_view::npos) {
      return keys::keyForCharacter(static_cast<std::uint8_t>(c));
    }
  }
  return std::nullopt;
}

ScriptParseResult parseInputScript(std::string_view text) {
  ScriptParseResult result;
  std::size_t i = 0;
  while (i < text.size()) {
    if (isBlank(text[i])) {
      ++i;
      continue;
    }
    // A # opens a comment only where an item could start; in a#b it belongs to the item. The
    // newline is left for the blank test.
    if (text[i] == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (text[i] == '"') {
      ++i;
      while (true) {
        if (i >= text.size()) {
          result.error = "unterminated quoted text";
          return result;
        }
        if (text[i] == '"') {
          ++i;
          break;
        }
        // A backslash makes the next character literal, which is how a quote or a backslash gets
        // into the text; \n is just the letter n.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        // decodeUtf8 moves i past the character it reads, so the loop has no step of its own.
        const auto character = decodeUtf8(text, i);
        const auto code = character ? codeOfUnicode(*character) : std::nullopt;
        if (!code) {
          result.error = "a character in quoted text has no code";
          return result;
        }
        result.script.push_back({InputAction::Kind::Key, keys::keyForCharacter(*code), 0});
      }
      continue;
    }
    // An item runs to the next blank, so a quote inside one does not open quoted text. After a
    // closing quote no blank is needed: "ab"Enter gives three keys.
    std::size_t end = i;
    while (end < text.size() && !isBlank(text[end])) ++end;
    const std::string_view item = text.substr(i, end - i);
    i = end;
    if (item == "LeftClick") {
      result.script.push_back({InputAction::Kind::LeftClick, {}, 0});
    } else if (item == "RightClick") {
      result.script.push_back({InputAction::Kind::RightClick, {}, 0});
    } else if (const auto hold = countAfter(item, "RightHold:")) {
      result.script.push_back({InputAction::Kind::RightHold, {}, *hold});
    } else if (const auto wait = countAfter(item, "Wait:")) {
      result.script.push_back({InputAction::Kind::Wait, {}, *wait});
    } else if (const auto key = keyEventNamed(item)) {
      result.script.push_back({InputAction::Kind::Key, *key, 0});
    } else {
      result.error = "unknown key name '" + std::string(item) + "'";
      return result;
    }
  }
  return result;
}

}  // namespace txr
