// The chapter lookup shared by Home, End, the go-to menu and the position line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/format_state.h"

namespace txr {

struct Reader;

// The ordinal (from 1) of the chapter that holds a line start.
unsigned chapterAt(const Reader& reader, const LineStart& lineStart);
// The checkpoint at which chapter `ordinal` begins (the end-of-book entry after the last).
std::uint8_t chapterBoundary(const Reader& reader, unsigned ordinal);
// The edition's title of chapter `ordinal`, when it has one.
std::optional<std::string_view> chapterTitle(const Reader& reader, unsigned ordinal);
// The number shown with "Chapter" for a chapter without a title.
unsigned untitledChapterNumber(unsigned ordinal);

}  // namespace txr
