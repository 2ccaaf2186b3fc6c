// The decoder reads one key, mouse report or reply at a time from the front of the bytes: plain
// and control characters, UTF-8 through the character set, Escape and Alt, CSI and SS3
// sequences of xterm, tmux, rxvt and the Linux console, SGR and X10 mouse reports, and the
// terminal's answers to queries.
#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "platform/bios_keys.h"
#include "platform/character_set.h"
#include "platform/key_codes.h"

namespace txr {
namespace {

constexpr std::uint8_t escapeByte = 0x1B;
constexpr std::uint8_t bellByte = 0x07;

// What follows an overlong sequence that was cut off, still to be skipped.
enum class Rest : std::uint8_t { None, Sequence, String };

struct Parsed {
  bool complete = false;
  std::size_t length = 0;  // bytes taken when complete
  Rest rest = Rest::None;
};

constexpr Parsed incomplete() { return Parsed{false, 0, Rest::None}; }
constexpr Parsed taken(std::size_t length) { return Parsed{true, length, Rest::None}; }

void emitKey(std::vector<TerminalInput>& out, KeyEvent key) { out.push_back(TerminalInput{TerminalInput::Kind::Key, key, {}}); }

void emitMouse(std::vector<TerminalInput>& out, MouseButton button, bool pressed) {
  out.push_back(TerminalInput{pressed ? TerminalInput::Kind::MousePress : TerminalInput::Kind::MouseRelease, {}, button});
}

void emitNamed(std::vector<TerminalInput>& out, NamedKey key, KeyModifiers modifiers) {
  emitKey(out, keyEventOf(key, modifiers));
}

void emitReply(std::vector<TerminalInput>& out, std::span<const std::uint8_t> sequence) {
  out.push_back(TerminalInput{TerminalInput::Kind::Reply, {}, {}, std::string(sequence.begin(), sequence.end())});
}

// The numbers of a parameter string, separated by ';'; sub-parameters after ':' are skipped.
struct Parameters {
  std::array<unsigned, 4> values{};
  std::size_t count = 0;
  unsigned at(std::size_t i, unsigned fallback) const { return i < count ? values[i] : fallback; }
};

Parameters parseParameters(std::span<const std::uint8_t> text) {
  Parameters result;
  unsigned value = 0;
  bool inSubParameter = false;
  auto finishGroup = [&] {
    if (result.count < result.values.size()) result.values[result.count++] = value;
    value = 0;
    inSubParameter = false;
  };
  for (const std::uint8_t c : text) {
    if (c == ';') {
      finishGroup();
    } else if (c == ':') {
      inSubParameter = true;
    } else if (c >= '0' && c <= '9' && !inSubParameter) {
      value = std::min(value * 10 + (c - '0'), 9999U);
    }
  }
  if (!text.empty()) finishGroup();
  return result;
}

std::optional<NamedKey> cursorKeyOfFinal(std::uint8_t final) {
  switch (final) {
    case 'A': return NamedKey::Up;
    case 'B': return NamedKey::Down;
    case 'C': return NamedKey::Right;
    case 'D': return NamedKey::Left;
    case 'H': return NamedKey::Home;
    case 'F': return NamedKey::End;
    case 'E': return NamedKey::KeypadCentre;
    case 'P': return NamedKey::F1;
    case 'Q': return NamedKey::F2;
    case 'R': return NamedKey::F3;
    case 'S': return NamedKey::F4;
    default: return std::nullopt;
  }
}

// The application keypad's SS3 finals.
std::optional<NamedKey> keypadKeyOfFinal(std::uint8_t final) {
  switch (final) {
    case 'p': return NamedKey::KeypadInsert;
    case 'q': return NamedKey::KeypadEnd;
    case 'r': return NamedKey::KeypadDown;
    case 's': return NamedKey::KeypadPageDown;
    case 't': return NamedKey::KeypadLeft;
    case 'u': return NamedKey::KeypadCentre;
    case 'v': return NamedKey::KeypadRight;
    case 'w': return NamedKey::KeypadHome;
    case 'x': return NamedKey::KeypadUp;
    case 'y': return NamedKey::KeypadPageUp;
    case 'n': return NamedKey::KeypadDelete;
    case 'M': return NamedKey::KeypadEnter;
    case 'k': return NamedKey::KeypadPlus;
    case 'm': return NamedKey::KeypadMinus;
    case 'j': return NamedKey::KeypadMultiply;
    case 'o': return NamedKey::KeypadDivide;
    case 'l': return NamedKey::KeypadPlus;  // the Linux console's plus; xterm's comma key
    default: return std::nullopt;
  }
}


// rxvt's arrows with Shift (CSI a..d) and Ctrl (SS3 a..d).
std::optional<NamedKey> rxvtArrowOfFinal(std::uint8_t final) {
  switch (final) {
    case 'a': return NamedKey::Up;
    case 'b': return NamedKey::Down;
    case 'c': return NamedKey::Right;
    case 'd': return NamedKey::Left;
    default: return std::nullopt;
  }
}

// Keys sent as CSI number ~ (vt220 style). Find and Select are where Home and End sit on
// today's keyboards, and tmux sends them for Home and End. F13 to F20 are the shifted F1
// to F8 of the Linux console (and of terminfo's numbering).
std::optional<KeyEvent> tildeKey(unsigned number, KeyModifiers modifiers) {
  auto named = [&](NamedKey key) { return std::optional<KeyEvent>(keyEventOf(key, modifiers)); };
  switch (number) {
    case 1: case 7: return named(NamedKey::Home);
    case 2: return named(NamedKey::Insert);
    case 3: return named(NamedKey::Delete);
    case 4: case 8: return named(NamedKey::End);
    case 5: return named(NamedKey::PageUp);
    case 6: return named(NamedKey::PageDown);
    case 11: case 12: case 13: case 14: case 15:
      return named(static_cast<NamedKey>(static_cast<unsigned>(NamedKey::F1) + number - 11));
    case 17: case 18: case 19: case 20: case 21:
      return named(static_cast<NamedKey>(static_cast<unsigned>(NamedKey::F6) + number - 17));
    case 23: return named(NamedKey::F11);
    case 24: return named(NamedKey::F12);
    default: break;
  }
  constexpr std::array<unsigned, 8> shiftedFunctionKeys{25, 26, 28, 29, 31, 32, 33, 34};
  for (std::size_t i = 0; i < shiftedFunctionKeys.size(); ++i) {
    if (number == shiftedFunctionKeys[i]) {
      KeyModifiers shifted = modifiers;
      shifted.shift = true;
      return keyEventOf(static_cast<NamedKey>(static_cast<std::size_t>(NamedKey::F1) + i), shifted);
    }
  }
  return std::nullopt;
}

// Bit 6 of a report's button code marks the wheel, whose button 0 is up and 1 down; a terminal
// reports each step of it, often three to a notch.
constexpr unsigned wheelReport = 0x40;

// The wheel moves the text a line each step, as Up and Down do; it is no button of the
// mouse driver's.
void emitWheel(std::vector<TerminalInput>& out, unsigned button) {
  if (button == 0) emitNamed(out, NamedKey::Up, {});
  if (button == 1) emitNamed(out, NamedKey::Down, {});
}

void interpretSgrMouse(const Parameters& parameters, std::uint8_t final, std::vector<TerminalInput>& out) {
  if (parameters.count < 3) return;
  const unsigned code = parameters.values[0];
  if ((code & 0xE0) == wheelReport) {
    if (final == 'M') emitWheel(out, code & 3);
    return;
  }
  // Motion and the extra buttons carry no press or release of a button the reader knows.
  if ((code & 0xE0) != 0) return;
  const unsigned button = code & 3;
  if (button == 1 || button == 3) return;
  emitMouse(out, button == 0 ? MouseButton::Left : MouseButton::Right, final == 'M');
}

// `sequence` is the whole sequence, from its Escape to its final byte.
void interpretCsi(std::span<const std::uint8_t> sequence, std::span<const std::uint8_t> parameterText,
                  std::uint8_t final, std::vector<TerminalInput>& out) {
  const std::uint8_t marker = parameterText.empty() ? 0 : parameterText[0];
  if (marker == '<') {
    if (final == 'M' || final == 'm') interpretSgrMouse(parseParameters(parameterText.subspan(1)), final, out);
    return;
  }
  // Private markers start the terminal's reports, which are no keys.
  if (marker == '?' || marker == '=' || marker == '>') return emitReply(out, sequence);
  const Parameters parameters = parseParameters(parameterText);
  const bool keypadWithModifiers = parameters.count > 1 && parameters.values[0] == 1;
  // Window reports end in 't' as the keypad's 5 does only with a first number of 1.
  if (final == 't' && !keypadWithModifiers) return emitReply(out, sequence);
  const KeyModifiers modifiers = modifiersFromParameter(parameters.at(1, 1));
  if (const auto key = cursorKeyOfFinal(final)) return emitNamed(out, *key, modifiers);
  if (final == 'Z') return emitNamed(out, NamedKey::BackTab, {});
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    KeyModifiers rxvtModifiers = modifiers;
    if (final == '^' || final == '@') rxvtModifiers.ctrl = true;
    if (final == '$' || final == '@') rxvtModifiers.shift = true;
    if (const auto key = tildeKey(parameters.at(0, 0), rxvtModifiers)) emitKey(out, *key);
    return;
  }
  if (const auto arrow = rxvtArrowOfFinal(final)) return emitNamed(out, *arrow, KeyModifiers{true, false, false});
  // The application keypad with modifiers (CSI 1 ; m p, as libvterm sends it); other first
  // numbers belong to keyboard protocols the reader never asks for.
  if (keypadWithModifiers) {
    if (const auto key = keypadKeyOfFinal(final)) return emitNamed(out, *key, modifiers);
  }
}

Parsed parseUtf8(std::span<const std::uint8_t> bytes, std::size_t start, std::vector<TerminalInput>& out) {
  const std::uint8_t lead = bytes[start];
  const std::size_t length = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0) return taken(start + 1);
  if (bytes.size() < start + length) {
    // A broken sequence shows as soon as a byte is not a continuation byte.
    for (std::size_t k = start + 1; k < bytes.size(); ++k) {
      if ((bytes[k] & 0xC0) != 0x80) return taken(start + 1);
    }
    return incomplete();
  }
  char32_t value = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const std::uint8_t next = bytes[start + k];
    if ((next & 0xC0) != 0x80) return taken(start + 1);
    value = (value << 6) | (next & 0x3F);
  }
  // ASCII in more bytes than one is a forgery, not a key.
  if (value >= 0x80) {
    if (const auto code = codeOfUnicode(value)) emitKey(out, KeyEvent{0, *code});
  }
  return taken(start + length);
}

Parsed parseX10Mouse(std::span<const std::uint8_t> bytes, std::uint8_t& buttonsDown, std::vector<TerminalInput>& out) {
  if (bytes.size() < 6) return incomplete();
  const unsigned code = static_cast<unsigned>(bytes[3] - 32) & 0xFF;
  if ((code & 0xE0) == wheelReport) {
    emitWheel(out, code & 3);
    return taken(6);
  }
  if ((code & 0x60) != 0) return taken(6);
  const unsigned button = code & 3;
  if (button == 3) {
    if ((buttonsDown & 1) != 0) emitMouse(out, MouseButton::Left, false);
    if ((buttonsDown & 4) != 0) emitMouse(out, MouseButton::Right, false);
    buttonsDown = 0;
  } else if (button != 1) {
    buttonsDown = static_cast<std::uint8_t>(buttonsDown | (1U << button));
    emitMouse(out, button == 0 ? MouseButton::Left : MouseButton::Right, true);
  }
  return taken(6);
}

Parsed parseCsi(std::span<const std::uint8_t> bytes, std::size_t maxLength, std::uint8_t& x10Buttons,
                std::vector<TerminalInput>& out) {
  if (bytes.size() < 3) return incomplete();
  if (bytes[2] == '[') {
    // The Linux console's F1 to F5.
    if (bytes.size() < 4) return incomplete();
    if (bytes[3] >= 'A' && bytes[3] <= 'E') {
      emitNamed(out, static_cast<NamedKey>(static_cast<unsigned>(NamedKey::F1) + (bytes[3] - 'A')), {});
    }
    return taken(4);
  }
  if (bytes[2] == 'M') return parseX10Mouse(bytes, x10Buttons, out);
  std::size_t end = 2;
  while (end < bytes.size() && end < maxLength && bytes[end] >= 0x30 && bytes[end] <= 0x3F) ++end;
  // rxvt ends Shift+key with '$', which is otherwise an intermediate byte (as in the reports
  // that start with a private marker).
  const bool privateMarker = bytes.size() > 2 && bytes[2] >= 0x3C && bytes[2] <= 0x3F;
  if (end < bytes.size() && bytes[end] == '$' && !privateMarker) {
    interpretCsi(bytes.first(end + 1), bytes.subspan(2, end - 2), '$', out);
    return taken(end + 1);
  }
  while (end < bytes.size() && end < maxLength && bytes[end] >= 0x20 && bytes[end] <= 0x2F) ++end;
  if (end >= maxLength) return Parsed{true, end, Rest::Sequence};
  if (end == bytes.size()) return incomplete();
  const std::uint8_t final = bytes[end];
  // A byte that cannot end a sequence breaks it off; that byte is read anew.
  if (final < 0x40 || final > 0x7E) return taken(end);
  std::size_t parameterEnd = 2;
  while (parameterEnd < end && bytes[parameterEnd] <= 0x3F) ++parameterEnd;
  if (parameterEnd == end) interpretCsi(bytes.first(end + 1), bytes.subspan(2, end - 2), final, out);
  return taken(end + 1);
}

// An application program command (ESC _) runs to the string terminator ESC \ or a bell.
Parsed parseCommandString(std::span<const std::uint8_t> bytes, std::size_t maxLength, std::vector<TerminalInput>& out) {
  for (std::size_t end = 2; end < bytes.size(); ++end) {
    if (end >= maxLength) return Parsed{true, end, Rest::String};
    if (bytes[end] == bellByte) {
      emitReply(out, bytes.first(end + 1));
      return taken(end + 1);
    }
    if (bytes[end] != escapeByte) continue;
    if (end + 1 == bytes.size()) return incomplete();
    if (bytes[end + 1] != '\\') return taken(end);  // broken off: the Escape is read anew
    emitReply(out, bytes.first(end + 2));
    return taken(end + 2);
  }
  return incomplete();
}

Parsed parseSs3(std::span<const std::uint8_t> bytes, std::vector<TerminalInput>& out) {
  if (bytes.size() < 3) return incomplete();
  // Modified keys may carry their modifier before the final (SS3 5 x, SS3 1 ; 5 x).
  std::size_t end = 2;
  while (end < bytes.size() && end < 8 && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
  if (end == bytes.size()) return end < 8 ? incomplete() : taken(end);
  const std::uint8_t final = bytes[end];
  if (final < 0x20 || final == 0x7F) {
    // Alt+Shift+O, with a control key right behind it.
    if (end == 2) {
      emitKey(out, altKeyEventOfByte('O'));
      return taken(2);
    }
    return taken(end);
  }
  const Parameters parameters = parseParameters(bytes.subspan(2, end - 2));
  const KeyModifiers modifiers = modifiersFromParameter(parameters.count > 0 ? parameters.values[parameters.count - 1] : 1);
  if (const auto key = cursorKeyOfFinal(final)) {
    emitNamed(out, *key, modifiers);
  } else if (const auto keypad = keypadKeyOfFinal(final)) {
    emitNamed(out, *keypad, modifiers);
  } else if (final == 'X') {
    // The keypad's equals key, which no PC keypad has.
    emitKey(out, keyEventOfByte('='));
  } else if (const auto arrow = rxvtArrowOfFinal(final)) {
    emitNamed(out, *arrow, KeyModifiers{false, false, true});
  }
  return taken(end + 1);
}

Parsed parseEscape(std::span<const std::uint8_t> bytes, std::size_t maxLength, std::uint8_t& x10Buttons,
                   std::vector<TerminalInput>& out) {
  if (bytes.size() < 2) return incomplete();
  const std::uint8_t next = bytes[1];
  if (next == '[') return parseCsi(bytes, maxLength, x10Buttons, out);
  if (next == 'O') return parseSs3(bytes, out);
  if (next == '_') return parseCommandString(bytes, maxLength, out);
  if (next == escapeByte) {
    emitKey(out, keys::escape);
    return taken(1);
  }
  // No PC key types a character above 0x7F with Alt: the character alone is the key.
  if (next >= 0x80) return parseUtf8(bytes, 1, out);
  emitKey(out, altKeyEventOfByte(next));
  return taken(2);
}

}  // namespace

void KeyDecoder::feed(std::span<const std::uint8_t> bytes, std::vector<TerminalInput>& out) {
  std::vector<std::uint8_t> work(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(heldCount_));
  work.insert(work.end(), bytes.begin(), bytes.end());
  std::size_t position = 0;
  while (position < work.size()) {
    const std::uint8_t byte = work[position];
    if (skipping_ == Skipping::Sequence) {
      // Up to and with the final byte.
      if (byte >= 0x20 && byte <= 0x7E) {
        ++position;
        if (byte >= 0x40) skipping_ = Skipping::Nothing;
        continue;
      }
      skipping_ = Skipping::Nothing;
    } else if (skipping_ == Skipping::String) {
      ++position;
      if (byte == escapeByte) skipping_ = Skipping::StringEscape;
      if (byte == bellByte) skipping_ = Skipping::Nothing;
      continue;
    } else if (skipping_ == Skipping::StringEscape) {
      skipping_ = Skipping::Nothing;
      if (byte == '\\') {
        ++position;
        continue;
      }
    }
    const auto rest = std::span<const std::uint8_t>(work).subspan(position);
    Parsed parsed;
    if (rest[0] == escapeByte) {
      parsed = parseEscape(rest, maxSequenceBytes, x10Buttons_, out);
    } else if (rest[0] >= 0x80) {
      parsed = parseUtf8(rest, 0, out);
    } else {
      emitKey(out, keyEventOfByte(rest[0]));
      parsed = taken(1);
    }
    if (!parsed.complete) break;
    position += parsed.length;
    if (parsed.rest == Rest::Sequence) skipping_ = Skipping::Sequence;
    if (parsed.rest == Rest::String) skipping_ = Skipping::String;
  }
  // Every unfinished sequence is shorter than the hold; the parsers cut longer ones off.
  assert(work.size() - position <= held_.size());
  heldCount_ = std::min(work.size() - position, held_.size());
  std::copy_n(work.begin() + static_cast<std::ptrdiff_t>(position), heldCount_, held_.begin());
}

void KeyDecoder::finish(std::vector<TerminalInput>& out) {
  if (holdingLoneEscape()) {
    emitKey(out, keys::escape);
  } else if (heldCount_ == 2 && held_[0] == escapeByte && (held_[1] == '[' || held_[1] == 'O' || held_[1] == '_')) {
    emitKey(out, altKeyEventOfByte(held_[1]));
  }
  heldCount_ = 0;
}

}  // namespace txr
