// Every reader of a check starts from the default settings, whatever the book's folder
// holds besides the book.
#include "press/check/book_files_only.h"

#include <algorithm>
#include <cctype>

namespace txr::press {
namespace {

bool isConfigurationFile(std::string_view name) {
  constexpr std::string_view configuration = "TXR314.CNF";
  return std::equal(name.begin(), name.end(), configuration.begin(), configuration.end(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  });
}

}  // namespace

DosResult<FileHandle> BookFilesOnly::open(std::string_view name, OpenAccess access) {
  if (access != OpenAccess::Read) return {0, DosError::AccessDenied};
  if (isConfigurationFile(name)) return {0, DosError::FileNotFound};
  return folder_.open(name, access);
}

DosResult<std::uint16_t> BookFilesOnly::attributes(std::string_view name) {
  if (isConfigurationFile(name)) return {0, DosError::FileNotFound};
  return folder_.attributes(name);
}

}  // namespace txr::press
