// Feeds arbitrary bytes to the edition file's parser; whatever it accepts must write back to
// a file that reads the same, and give the reader a chapter index it can walk.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "startup/edition_file.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<txr::EditionFile> file = txr::readEditionFile(text, error);
  const txr::EditionParseResult parsed = txr::parseEdition(text);
  check(parsed.error == error);
  if (!file) {
    check(!error.empty());
    return 0;
  }
  const std::string written = txr::writeEditionFile(*file);
  const std::optional<txr::EditionFile> again = txr::readEditionFile(written, error);
  check(again && txr::writeEditionFile(*again) == written);
  const txr::Edition& edition = parsed.edition;
  check(edition.chapterCount >= 1 && edition.chapterCount <= txr::maxChapters);
  check(edition.boundaries[0] >= 1 && edition.boundaries[edition.chapterCount] == txr::endOfBookBoundary);
  for (unsigned k = 1; k <= edition.chapterCount; ++k) check(edition.boundaries[k - 1] < edition.boundaries[k]);
  for (unsigned k = 0; k < edition.chapterCount; ++k) check(edition.titleLengths[k] <= txr::chapterTitleLength);
  return 0;
}
