// The whole press from a parsed source to the three book files and the edition: tokens,
// capitals, checkpoints, classes, then the encoders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "press/classes/class_assignment.h"
#include "press/encoding/book_encoder.h"
#include "press/source/book_source.h"
#include "press/source/checkpoint_plan.h"
#include "startup/edition_file.h"

namespace txr::press {

struct PressedBook {
  EncodedBook files;
  EditionFile edition;
  CheckpointPlan plan;
  ClassedBook classed;
  std::vector<ShownToken> tokens;  // stored texts in stream order, the end code last
};

struct PressResult {
  std::optional<PressedBook> book;
  std::optional<SourceError> sourceError;  // a problem at a place in the source
  std::string formatError;                 // a capacity or other limit of the format
};

PressResult pressBook(const ParsedSource& source, const std::optional<PictureImage>& picture);

// The press up to the encoders: tokens, checkpoints, classes and the edition, without the files.
std::optional<SourceError> arrangeBook(const ParsedSource& source, PressedBook& book);

// What the encoders get for a book whose tokens, checkpoints and classes are chosen.
BookContent bookContentOf(const PressedBook& book, const std::optional<PictureImage>& picture);

// The stored tokens of a source, before checkpoints and classes (for tests and dump checks).
std::optional<SourceError> storedTokensOf(const ParsedSource& source, std::vector<ShownToken>& tokens);

}  // namespace txr::press
