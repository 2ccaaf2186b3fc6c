// What a person does to a headless reader, in order: keys, mouse clicks and holds, pauses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_devices.h"

namespace txr {

struct InputAction {
  enum class Kind : std::uint8_t { Key, LeftClick, RightClick, RightHold, Wait };
  Kind kind = Kind::Key;
  KeyEvent key{};
  std::uint32_t ticks = 0;  // how long a hold or a wait lasts
};

using InputScript = std::vector<InputAction>;

struct ScriptParseResult {
  InputScript script;
  std::string error;  // empty when the script was understood
};

// Parses the key-script language: white-space separated key names, letters, digits,
// "quoted text", LeftClick, RightClick, RightHold:N, Wait:N, and # comments.
ScriptParseResult parseInputScript(std::string_view text);

// The BIOS scan code and character of a named key ("PgDn", "a", "Ctrl+Left", ...).
std::optional<KeyEvent> keyEventNamed(std::string_view name);

}  // namespace txr
