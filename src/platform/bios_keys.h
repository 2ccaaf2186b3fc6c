// Scan codes and characters of the BIOS enhanced keyboard read, for the keys the reader binds.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/input_devices.h"

namespace txr::keys {

// Keys of the separate cursor block report the character 0xE0.
inline constexpr std::uint8_t greyKey = 0xE0;

inline constexpr KeyEvent escape{0x01, 0x1B};
inline constexpr KeyEvent backspace{0x0E, 0x08};
inline constexpr KeyEvent tab{0x0F, 0x09};
inline constexpr KeyEvent enter{0x1C, 0x0D};
inline constexpr KeyEvent space{0x39, 0x20};
inline constexpr KeyEvent f1{0x3B, 0x00};
inline constexpr KeyEvent shiftF1{0x54, 0x00};
inline constexpr KeyEvent home{0x47, greyKey};
inline constexpr KeyEvent up{0x48, greyKey};
inline constexpr KeyEvent pageUp{0x49, greyKey};
inline constexpr KeyEvent left{0x4B, greyKey};
inline constexpr KeyEvent right{0x4D, greyKey};
inline constexpr KeyEvent end{0x4F, greyKey};
inline constexpr KeyEvent down{0x50, greyKey};
inline constexpr KeyEvent pageDown{0x51, greyKey};
inline constexpr KeyEvent insert{0x52, greyKey};
inline constexpr KeyEvent del{0x53, greyKey};
inline constexpr KeyEvent ctrlLeft{0x73, greyKey};
inline constexpr KeyEvent ctrlRight{0x74, greyKey};
// The numeric keypad's arrows with Ctrl report no character.
inline constexpr KeyEvent ctrlPadLeft{0x73, 0x00};
inline constexpr KeyEvent ctrlPadRight{0x74, 0x00};
inline constexpr KeyEvent ctrlV{0x2F, 0x16};
inline constexpr KeyEvent ctrlD{0x20, 0x04};

// The key that types a character on a US keyboard (letters, digits, punctuation, Ctrl+letter
// for 1..26). Other codes arrive as Alt+keypad entries: scan code 0 and the code itself.
KeyEvent keyForCharacter(std::uint8_t character);

}  // namespace txr::keys
