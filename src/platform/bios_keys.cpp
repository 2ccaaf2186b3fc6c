// The US keyboard layout as the BIOS reports it.
#include "platform/bios_keys.h"

#include <array>
#include <string_view>

namespace txr::keys {
namespace {

// Scan code of each printable ASCII character, 0x20 to 0x7E.
constexpr std::array<std::uint8_t, 95> scanByCharacter = [] {
  std::array<std::uint8_t, 95> table{};
  auto put = [&table](std::string_view characters, std::uint8_t scan) {
    // Both characters of a key share its scan code, and the index is the character less 0x20: 'A'
    // (0x41) fills entry 33.
    for (const char c : characters) table[static_cast<std::uint8_t>(c) - 0x20] = scan;
  };
  put(" ", 0x39);
  put("1!", 0x02); put("2@", 0x03); put("3#", 0x04); put("4$", 0x05); put("5%", 0x06);
  put("6^", 0x07); put("7&", 0x08); put("8*", 0x09); put("9(", 0x0A); put("0)", 0x0B);
  put("-_", 0x0C); put("=+", 0x0D);
  put("qQ", 0x10); put("wW", 0x11); put("eE", 0x12); put("rR", 0x13); put("tT", 0x14);
  put("yY", 0x15); put("uU", 0x16); put("iI", 0x17); put("oO", 0x18); put("pP", 0x19);
  put("[{", 0x1A); put("]}", 0x1B);
  put("aA", 0x1E); put("sS", 0x1F); put("dD", 0x20); put("fF", 0x21); put("gG", 0x22);
  put("hH", 0x23); put("jJ", 0x24); put("kK", 0x25); put("lL", 0x26); put(";:", 0x27);
  put("'\"", 0x28); put("`~", 0x29); put("\\|", 0x2B);
  put("zZ", 0x2C); put("xX", 0x2D); put("cC", 0x2E); put("vV", 0x2F); put("bB", 0x30);
  put("nN", 0x31); put("mM", 0x32); put(",<", 0x33); put(".>", 0x34); put("/?", 0x35);
  return table;
}();

}  // namespace

KeyEvent keyForCharacter(std::uint8_t character) {
  if (character >= 0x20 && character <= 0x7E) return KeyEvent{scanByCharacter[character - 0x20], character};
  // These four come before the Ctrl+letter range because three of them lie inside it: 0x08 must
  // give Backspace with scan code 0x0E, not Ctrl+H with 0x23.
  if (character == 0x1B) return escape;
  if (character == 0x0D) return enter;
  if (character == 0x09) return tab;
  if (character == 0x08) return backspace;
  if (character >= 1 && character <= 26) {
    // Ctrl+letter keeps the letter's scan code.
    return KeyEvent{scanByCharacter[static_cast<std::uint8_t>('a' + character - 1) - 0x20], character};
  }
  // What is left is 0, 0x1C to 0x1F, and 0x7F upwards.
  return KeyEvent{0, character};
}

}  // namespace txr::keys
