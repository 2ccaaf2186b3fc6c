// The copy output to a file: created new, or, when it exists, overwritten, appended to
// after a separator line, or replaced by a free name.
#pragma once

#include <cstdint>
#include <span>

namespace txr {

struct Reader;

// Opens the file on the first line and writes one line; false once the copy cannot go on
// (after the file's message, or when the exists dialog was left with Escape).
bool writeCopyFileLine(Reader& reader, std::span<const std::uint8_t> line);
// Closes the file if it is open; a close that fails shows the file's message.
void closeCopyFile(Reader& reader);

}  // namespace txr
