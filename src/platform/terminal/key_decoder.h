// Turns the bytes a terminal sends into keys with their BIOS codes and mouse button changes:
// a pure parser with no descriptor and no clock inside. Whoever reads the terminal says when
// no more bytes are waiting, which settles a held Escape.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/input_devices.h"

namespace txr {

enum class MouseButton : std::uint8_t { Left, Right };

struct TerminalInput {
  enum class Kind : std::uint8_t { Key, MousePress, MouseRelease };
  Kind kind = Kind::Key;
  KeyEvent key{};
  MouseButton button = MouseButton::Left;
  bool operator==(const TerminalInput&) const = default;
};

class KeyDecoder {
 public:
  // Decodes the bytes onto `out`; a sequence cut off at the end is held for the next call.
  void feed(std::span<const std::uint8_t> bytes, std::vector<TerminalInput>& out);
  // Nothing more is waiting: a held Escape is the Escape key (Alt with '[' or 'O' when one of
  // those followed it), and any other unfinished sequence is dropped.
  void finish(std::vector<TerminalInput>& out);

  bool holding() const { return heldCount_ > 0; }
  // Only a lone Escape is held, which a key press can end without more bytes.
  bool holdingLoneEscape() const { return heldCount_ == 1 && held_[0] == 0x1B; }

 private:
  static constexpr std::size_t maxSequenceBytes = 64;

  std::array<std::uint8_t, maxSequenceBytes> held_{};
  std::size_t heldCount_ = 0;
  bool skippingSequence_ = false;
  std::uint8_t x10Buttons_ = 0;  // buttons down, for the old mouse reports whose release names none
};

}  // namespace txr
