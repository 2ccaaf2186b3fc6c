// Turns the bytes a terminal sends into keys with their BIOS codes, mouse button changes and
// the terminal's replies to queries: a pure parser with no descriptor and no clock inside.
// Whoever reads the terminal says when no more bytes are waiting, which settles a held Escape.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/input_devices.h"

namespace txr {

enum class MouseButton : std::uint8_t { Left, Right };

struct TerminalInput {
  enum class Kind : std::uint8_t { Key, MousePress, MouseRelease, Reply };
  Kind kind = Kind::Key;
  KeyEvent key{};
  MouseButton button = MouseButton::Left;
  // A reply whole, from its Escape on: a report with a private marker (CSI ? ... c), a window
  // report (CSI 4 ; ... t, CSI 6 ; ... t) or an application program command (ESC _ ... ESC \).
  std::string reply{};
  bool operator==(const TerminalInput&) const = default;
};

class KeyDecoder {
 public:
  // Decodes the bytes onto `out`; a sequence cut off at the end is held for the next call.
  void feed(std::span<const std::uint8_t> bytes, std::vector<TerminalInput>& out);
  // Nothing more is waiting: a held Escape is the Escape key (Alt with '[', 'O' or '_' when one
  // of those followed it), and any other unfinished sequence is dropped.
  void finish(std::vector<TerminalInput>& out);

  bool holding() const { return heldCount_ > 0; }
  // Only a lone Escape is held, which a key press can end without more bytes.
  bool holdingLoneEscape() const { return heldCount_ == 1 && held_[0] == 0x1B; }

 private:
  static constexpr std::size_t maxSequenceBytes = 64;

  std::array<std::uint8_t, maxSequenceBytes> held_{};
  std::size_t heldCount_ = 0;
  // The rest of an overlong sequence is skipped: a control sequence up to its final byte, a
  // command string up to its terminator.
  enum class Skipping : std::uint8_t { Nothing, Sequence, String, StringEscape };
  Skipping skipping_ = Skipping::Nothing;
  std::uint8_t x10Buttons_ = 0;  // buttons down, for the old mouse reports whose release names none
};

}  // namespace txr
