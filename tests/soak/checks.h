// What must hold of a reader between commands: it is back to reading with nothing of a
// dialog left, its margins are blank, a command did what its kind promises, and the
// configuration file is whole.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/reader.h"
#include "soak/action.h"
#include "soak/shown_screen.h"

namespace txr::soak {

using Bytes = std::vector<std::uint8_t>;

// The reader as a command leaves it, for comparing with what the next command leaves.
struct ReaderView {
  ShownScreen screen;
  std::array<LineStart, lineStartCount> lineStarts{};
  SettingsBlock settings;
  bool endOfBook = false;
};

ReaderView viewOf(const Reader& reader);

// Why the reader is not reading: a dialog box, the help page or the picture on the screen,
// scrolling, a title stage, a shown cursor.
std::optional<std::string> notReading(const Reader& reader);
std::optional<std::string> marginNotBlank(const Reader& reader, const ScreenCells& cells);

// Whether `after` is what a command of kind `expect` makes of `before`.
std::optional<std::string> unmetExpectation(Expect expect, const ReaderView& before, const ReaderView& after,
                                            const LineStart& bookStart, FoundWord found);

// The configuration file the reader would write now.
Bytes configFileOf(const Reader& reader);
// After a save: the file must be the old one (nothing, when there was none) or the new one
// byte for byte, and the message must show exactly when it is not the new one (either way,
// when the two are the same).
std::optional<std::string> configFileDifference(const std::optional<Bytes>& before, const std::optional<Bytes>& now,
                                                const Bytes& expected, bool messageShown);

}  // namespace txr::soak
