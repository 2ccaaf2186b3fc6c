// Reads a DRM-free EPUB (2 or 3) into a book: the package's metadata as the edition texts,
// the spine's documents in order written as book source, chapters from the table of contents,
// the cover as the title picture. Refusals of the source are placed in the EPUB's own files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "press/epub/source_lines.h"
#include "press/encoding/picture_encoder.h"
#include "press/plain/plain_import.h"
#include "press/source/book_source.h"

namespace txr::press {

struct EpubOptions {
  PlainOverrides overrides;  // --title, --author, --year
  bool replace = false;      // the nearest plain character for one without a code
};

struct EpubImport {
  std::string refusal;  // the container or its package cannot be read, or is hostile
  SourceErrors errors;  // problems of the book source it became
  SourceLines lines;    // that source, which places the errors in the EPUB
  std::optional<ParsedSource> source;
  std::optional<PictureImage> cover;
};

EpubImport importEpub(std::vector<std::uint8_t> bytes, const EpubOptions& options, std::vector<std::string>& warnings);

}  // namespace txr::press
