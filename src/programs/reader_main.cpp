// The book's data and the reader's state are large, so they live on the heap.
#include "programs/reader_main.h"

#include <cstdio>
#include <memory>

#include "programs/compiled_edition.h"
#include "startup/edition_file.h"
#include "core/reader.h"
#include "startup/startup.h"

namespace txr {

std::optional<Edition> compiledEdition(const char* programName) {
  const EditionParseResult parsed = parseEdition(compiledEditionText);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: the edition compiled in is damaged: %s\n", programName, parsed.error.c_str());
    return std::nullopt;
  }
  return parsed.edition;
}

std::string dosCommandTail(int argc, char** argv) {
  std::string commandTail;
  for (int i = 1; i < argc; ++i) {
    commandTail += ' ';
    commandTail += argv[i];
  }
  return commandTail;
}

int runInteractiveReader(Platform& platform, const Edition& edition, const std::string& commandTail) {
  auto book = std::make_unique<BookData>();
  auto reader = std::make_unique<Reader>(platform, edition, *book);
  return runReader(*reader, commandTail).exitCode;
}

}  // namespace txr
