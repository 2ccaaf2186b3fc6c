// When the copy file exists: overwrite it, append to it, or use the free name proposed in
// its place (which may be edited).
#pragma once

#include <cstdint>
#include <optional>

#include "copy/name_field.h"
#include "platform/file_system.h"

namespace txr {

struct Reader;

enum class FileExistsChoice : std::uint8_t { Overwrite = 0, Append = 1, UseNewName = 2 };

// Overwrite and Append act on the name as it was; the new name stays in the copy's file
// name. Nothing after Escape, and then the name is as it was.
std::optional<FileExistsChoice> fileExistsDialog(Reader& reader);
// Counts the extension's last character on (digits, then capitals) to the first name that
// is not a file; a name ending in "Z" stays as it is.
void proposeFreeName(CopyFileName& name, FileSystem& files);

}  // namespace txr
