// The help page: the first screen of the stream, 25 rows of at most 80 cells composed at
// margins 0, each row ended by its own line break, padded with empty rows to a full screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "press/source/display_stream.h"

namespace txr::press {

inline constexpr unsigned helpRows = 25;
inline constexpr unsigned helpColumns = 80;
// Row 24 from column 69 on is overwritten by the version text, so it must stay blank.
inline constexpr unsigned versionColumn = 69;
inline constexpr unsigned versionLength = 10;

struct HelpRowSource {
  std::string text;  // one source line of the help block
  SourcePosition at;
};

// The default help page, in the help block's own syntax: every key of the key map.
const std::vector<std::string_view>& defaultHelpRows();

// The default page laid out as buildHelpPage lays it, with its padding rows and its end at
// `blockEnd`: every book without a help page of its own has it, so it is laid out only once.
void appendDefaultHelpPage(SourcePosition blockEnd, DisplayStream& out);

// Lays the rows out as the stream's start, up to and including the help-end boundary.
// Refuses a row wider than the screen, more than 25 rows, or text under the version; adds the
// characters without a code to `unshown`.
std::optional<SourceError> buildHelpPage(const std::vector<HelpRowSource>& rows, SourcePosition blockEnd,
                                         DisplayStream& out, std::vector<SourceError>& unshown);

}  // namespace txr::press
