// Seeded books of random text with every kind of code: sentences and paragraphs, marks,
// compounds, dashes, quotations, italics, notes, poems with long verse lines, centred lines,
// rules and star lines, long words; checkpoints spread where the layout restarts cleanly.
#pragma once

#include "support/test_book.h"

namespace txr::testing {

struct GeneratorOptions {
  unsigned seed = 1;
  unsigned chapters = 3;
  unsigned paragraphsPerChapter = 24;
  // Long notes, and often: in sentences, glued to the word before them, inside verse lines
  // and in centred and right-aligned lines.
  bool notesHeavy = false;
};

TestBookSpec generatedBook(const GeneratorOptions& options);

}  // namespace txr::testing
