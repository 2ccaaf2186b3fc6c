// Synthetic books for tests and benchmarks, the same for the same seed: a Zipf-distributed
// vocabulary of made-up words in sentences, paragraphs and chapters, with every formatting
// code, notes and poems, written either as a book source or as a plain etext.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace txr::press
