// The enhanced keyboard's code tables for the keys beyond the typewriter block, and the rules
// by which Ctrl and Alt change the codes of the typewriter keys.
#include "platform/key_codes.h"

#include <array>
#include <optional>

#include "platform/bios_keys.h"

namespace txr {
namespace {

struct KeyForms {
  KeyEvent plain;
  KeyEvent shift;
  KeyEvent ctrl;
  KeyEvent alt;
};

constexpr KeyEvent code(std::uint16_t scanAndCharacter) {
  return KeyEvent{static_cast<std::uint8_t>(scanAndCharacter >> 8), static_cast<std::uint8_t>(scanAndCharacter & 0xFF)};
}

constexpr KeyForms forms(std::uint16_t plain, std::uint16_t shift, std::uint16_t ctrl, std::uint16_t alt) {
  return KeyForms{code(plain), code(shift), code(ctrl), code(alt)};
}

// Function key n (from 0): plain, Shift, Ctrl and Alt each run on consecutive scan codes.
constexpr KeyForms functionKey(std::uint16_t n) {
  if (n >= 10) {
    const auto k = static_cast<std::uint16_t>(n - 10);
    return forms(static_cast<std::uint16_t>((0x85 + k) << 8), static_cast<std::uint16_t>((0x87 + k) << 8),
                 static_cast<std::uint16_t>((0x89 + k) << 8), static_cast<std::uint16_t>((0x8B + k) << 8));
  }
  return forms(static_cast<std::uint16_t>((0x3B + n) << 8), static_cast<std::uint16_t>((0x54 + n) << 8),
               static_cast<std::uint16_t>((0x5E + n) << 8), static_cast<std::uint16_t>((0x68 + n) << 8));
}

// In NamedKey order. Keypad keys with Shift give their digits, as Shift inverts number lock;
// Alt on a keypad digit starts an Alt+keypad entry, which the backends that can see one
// handle before this table; here the plain code stands in.
constexpr std::array<KeyForms, 43> keyForms{
    forms(0x48E0, 0x48E0, 0x8DE0, 0x9800),  // Up
    forms(0x50E0, 0x50E0, 0x91E0, 0xA000),  // Down
    forms(0x4DE0, 0x4DE0, 0x74E0, 0x9D00),  // Right
    forms(0x4BE0, 0x4BE0, 0x73E0, 0x9B00),  // Left
    forms(0x47E0, 0x47E0, 0x77E0, 0x9700),  // Home
    forms(0x4FE0, 0x4FE0, 0x75E0, 0x9F00),  // End
    forms(0x52E0, 0x52E0, 0x92E0, 0xA200),  // Insert
    forms(0x53E0, 0x53E0, 0x93E0, 0xA300),  // Delete
    forms(0x49E0, 0x49E0, 0x84E0, 0x9900),  // PageUp
    forms(0x51E0, 0x51E0, 0x76E0, 0xA100),  // PageDown
    functionKey(0), functionKey(1), functionKey(2), functionKey(3), functionKey(4), functionKey(5),
    functionKey(6), functionKey(7), functionKey(8), functionKey(9), functionKey(10), functionKey(11),
    forms(0x0F00, 0x0F00, 0x9400, 0xA500),  // BackTab (Shift+Tab)
    forms(0x4800, 0x4838, 0x8D00, 0x4800),  // KeypadUp
    forms(0x5000, 0x5032, 0x9100, 0x5000),  // KeypadDown
    forms(0x4D00, 0x4D36, 0x7400, 0x4D00),  // KeypadRight
    forms(0x4B00, 0x4B34, 0x7300, 0x4B00),  // KeypadLeft
    forms(0x4700, 0x4737, 0x7700, 0x4700),  // KeypadHome
    forms(0x4F00, 0x4F31, 0x7500, 0x4F00),  // KeypadEnd
    forms(0x5200, 0x5230, 0x9200, 0x5200),  // KeypadInsert
    forms(0x5300, 0x532E, 0x9300, 0x5300),  // KeypadDelete
    forms(0x4900, 0x4939, 0x8400, 0x4900),  // KeypadPageUp
    forms(0x5100, 0x5133, 0x7600, 0x5100),  // KeypadPageDown
    forms(0x4C00, 0x4C35, 0x8F00, 0x4C00),  // KeypadCentre
    forms(0xE00D, 0xE00D, 0xE00A, 0xA600),  // KeypadEnter
    forms(0x4E2B, 0x4E2B, 0x9000, 0x4E00),  // KeypadPlus
    forms(0x4A2D, 0x4A2D, 0x8E00, 0x4A00),  // KeypadMinus
    forms(0x372A, 0x372A, 0x9600, 0x3700),  // KeypadMultiply
    forms(0xE02F, 0xE02F, 0x9500, 0xA400),  // KeypadDivide
    forms(0x1C0D, 0x1C0D, 0x1C0A, 0x1C00),  // Enter
    forms(0x011B, 0x011B, 0x011B, 0x0100),  // Escape
    forms(0x0F09, 0x0F00, 0x9400, 0xA500),  // Tab
    forms(0x0E08, 0x0E08, 0x0E7F, 0x0E00),  // Backspace
};

// Ctrl with the keys of \ ] 6 and - gives the remaining control characters.
std::optional<KeyEvent> ctrlPunctuation(std::uint8_t character) {
  switch (character) {
    case 0x1C: return code(0x2B1C);
    case 0x1D: return code(0x1B1D);
    case 0x1E: return code(0x071E);
    case 0x1F: return code(0x0C1F);
    default: return std::nullopt;
  }
}

}  // namespace

KeyModifiers modifiersFromParameter(unsigned parameter) {
  if (parameter < 2) return {};
  const unsigned bits = parameter - 1;
  return KeyModifiers{(bits & 1U) != 0, (bits & 10U) != 0, (bits & 4U) != 0};
}

KeyEvent keyEventOf(NamedKey key, KeyModifiers modifiers) {
  const KeyForms& entry = keyForms[static_cast<std::size_t>(key)];
  if (modifiers.alt) return entry.alt;
  if (modifiers.ctrl) return entry.ctrl;
  if (modifiers.shift) return entry.shift;
  return entry.plain;
}

KeyEvent keyEventOfByte(std::uint8_t byte) {
  // Backspace sends DEL on today's terminals; ^H is Backspace as well on the others.
  if (byte == 0x7F || byte == 0x08) return keys::backspace;
  // A terminal sends NUL for Ctrl+Space.
  if (byte == 0x00) return keys::space;
  if (const auto punctuation = ctrlPunctuation(byte)) return *punctuation;
  return keys::keyForCharacter(byte);
}

KeyEvent altKeyEventOfByte(std::uint8_t byte) {
  if (byte == 0x7F || byte == 0x08) return code(0x0E00);
  if (byte == 0x0D) return code(0x1C00);
  if (byte == 0x09) return code(0xA500);
  if (byte == 0x1B) return code(0x0100);
  if (byte == 0x00 || byte == ' ') return keys::space;
  // Ctrl+Alt+key reports what Alt+key does.
  if (byte < 0x20) {
    if (const auto punctuation = ctrlPunctuation(byte)) return KeyEvent{punctuation->scanCode, 0};
    return KeyEvent{keys::keyForCharacter(byte).scanCode, 0};
  }
  const std::uint8_t scan = keys::keyForCharacter(byte).scanCode;
  // The digit row's Alt codes move to 0x78..0x83, away from their plain scan codes.
  if (scan >= 0x02 && scan <= 0x0D) return KeyEvent{static_cast<std::uint8_t>(scan + 0x76), 0};
  return KeyEvent{scan, 0};
}

}  // namespace txr
