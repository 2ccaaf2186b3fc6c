// Synthetic books for tests and benchmarks, the same for the same seed: a Zipf-distributed
// vocabulary of made-up words in sentences, paragraphs and chapters, with every formatting
// code, notes and poems, written as a book source, as a plain etext or as an EPUB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace txr::press {

struct GeneratorOptions {
  std::uint64_t seed = 1;
  std::uint32_t words = 5000;       // running words of prose, about
  std::uint32_t chapters = 12;
  std::uint32_t vocabulary = 4000;  // distinct words to draw from
  double zipfExponent = 1.0;
};

std::string generateBookSource(const GeneratorOptions& options);
std::string generatePlainText(const GeneratorOptions& options);
// An EPUB 3: a document per chapter, a navigation document, a stylesheet for its alignments.
std::vector<std::uint8_t> generateEpub(const GeneratorOptions& options);

}  // namespace txr::press
