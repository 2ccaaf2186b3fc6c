// The file stays open from its first line to the end of the copy; a handle is kept as soon
// as a file is open, so that every way out of the copy closes it. Lines written before a
// failure stay in the file.
#include "copy/copy_file.h"

#include <array>

#include "commands/dialogs.h"
#include "copy/file_exists_dialog.h"
#include "copy/name_field.h"
#include "core/reader.h"

namespace txr {
namespace {

constexpr PromptText fileErrorMessage{"Cannot open the file; press any key"};
constexpr std::array<std::uint8_t, 5> appendSeparator{0xC4, 0xC4, 0xC4, 0x0D, 0x0A};

bool fileError(Reader& reader) {
  showMessageBeep(reader, 1, 1, fileErrorMessage);
  return false;
}

void keepOpen(Reader& reader, FileHandle handle) {
  reader.copy.output.fileOpen = true;
  reader.copy.output.fileHandle = handle;
}

bool writeWhole(Reader& reader, std::span<const std::uint8_t> bytes) {
  const auto written = reader.platform.files.write(reader.copy.output.fileHandle, bytes);
  return written.ok() && written.value == bytes.size();
}

bool openAfterChoice(Reader& reader, FileExistsChoice choice) {
  FileSystem& files = reader.platform.files;
  const DosFileName name = dosFileName(reader.copy.copyFileName);
  if (choice == FileExistsChoice::Overwrite) {
    const auto created = files.create(name.view());
    if (!created.ok()) return false;
    keepOpen(reader, created.value);
    return true;
  }
  const auto opened = files.open(name.view(), OpenAccess::ReadWrite);
  if (!opened.ok()) return false;
  keepOpen(reader, opened.value);
  return files.seek(opened.value, 0, SeekOrigin::End).ok() && writeWhole(reader, appendSeparator);
}

// False after the file's message, or without one when the exists dialog was left.
bool openCopyFile(Reader& reader) {
  while (true) {
    const auto created = reader.platform.files.createNew(dosFileName(reader.copy.copyFileName).view());
    if (created.ok()) {
      keepOpen(reader, created.value);
      return true;
    }
    if (created.error != DosError::FileExists) return fileError(reader);
    const std::optional<FileExistsChoice> choice = fileExistsDialog(reader);
    if (!choice) return false;
    if (*choice != FileExistsChoice::UseNewName) return openAfterChoice(reader, *choice) || fileError(reader);
  }
}

}  // namespace

bool writeCopyFileLine(Reader& reader, std::span<const std::uint8_t> line) {
  if (!reader.copy.output.fileOpen && !openCopyFile(reader)) return false;
  return writeWhole(reader, line) || fileError(reader);
}

void closeCopyFile(Reader& reader) {
  CopyOutput& output = reader.copy.output;
  if (!output.fileOpen) return;
  output.fileOpen = false;
  if (reader.platform.files.close(output.fileHandle) != DosError::None) fileError(reader);
}

}  // namespace txr
