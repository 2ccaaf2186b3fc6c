// txrpress build without the file writes: a generated book that fills most of the stream
// buffer, an 85,000-word plain etext, and a book of a few lines with the default help page
// (the press's fixed costs). Each is measured beside reading its source alone (the parse, or
// the plain import), the baseline the full press is quoted against; and the same novel as an
// EPUB, whose import is quoted against the plain import.
#include <benchmark/benchmark.h>

#include "press/epub/epub_import.h"
#include "press/generator/book_generator.h"
#include "press/pipeline/book_press.h"
#include "press/plain/plain_import.h"

namespace {

using namespace txr::press;

const std::string& capacitySource() {
  static const std::string text = [] {
    GeneratorOptions options;
    options.seed = 21;
    options.words = 100000;
    options.chapters = 34;
    options.vocabulary = 9000;
    return generateBookSource(options);
  }();
  return text;
}

GeneratorOptions novelOptions() {
  GeneratorOptions options;
  options.seed = 7;
  options.words = 85000;
  options.chapters = 30;
  options.vocabulary = 9000;
  return options;
}

const std::string& novelText() {
  static const std::string text = generatePlainText(novelOptions());
  return text;
}

void BM_ParseGeneratedBook(benchmark::State& state) {
  for (auto _ : state) {
    ParsedSource source;
    benchmark::DoNotOptimize(parseBookSource(capacitySource(), source));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * capacitySource().size()));
}
BENCHMARK(BM_ParseGeneratedBook)->Unit(benchmark::kMillisecond);

void BM_PressGeneratedBookAtCapacity(benchmark::State& state) {
  std::size_t streamBytes = 0;
  for (auto _ : state) {
    ParsedSource source;
    parseBookSource(capacitySource(), source);
    const PressResult result = pressBook(source, std::nullopt);
    if (!result.book) {
      state.SkipWithError(result.formatError.c_str());
      return;
    }
    streamBytes = result.book->files.streamFile.size();
  }
  state.counters["streamBytes"] = static_cast<double>(streamBytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * capacitySource().size()));
}
BENCHMARK(BM_PressGeneratedBookAtCapacity)->Unit(benchmark::kMillisecond);

void BM_ImportPlainNovel(benchmark::State& state) {
  for (auto _ : state) {
    ParsedSource source;
    std::vector<std::string> warnings;
    benchmark::DoNotOptimize(importPlainText(novelText(), {}, source, warnings));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * novelText().size()));
}
BENCHMARK(BM_ImportPlainNovel)->Unit(benchmark::kMillisecond);

void BM_PressPlainNovel(benchmark::State& state) {
  for (auto _ : state) {
    ParsedSource source;
    std::vector<std::string> warnings;
    importPlainText(novelText(), {}, source, warnings);
    const PressResult result = pressBook(source, std::nullopt);
    if (!result.book) {
      state.SkipWithError(result.formatError.c_str());
      return;
    }
    benchmark::DoNotOptimize(result.book->files.streamFile.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * novelText().size()));
}
BENCHMARK(BM_PressPlainNovel)->Unit(benchmark::kMillisecond);

// A few lines of text: nearly all that the press does for it is the default help page.
const std::string smallSource =
    "@title Small\n@author A. Writer\n@year 2026\n@notice One.\n@notice Two.\n@notice Three.\n\n"
    "# The Only Chapter\n\nIlse came on the last boat, with _one_ trunk -- and a letter.\n";

void BM_ParseSmallBook(benchmark::State& state) {
  for (auto _ : state) {
    ParsedSource source;
    benchmark::DoNotOptimize(parseBookSource(smallSource, source));
  }
}
BENCHMARK(BM_ParseSmallBook)->Unit(benchmark::kMicrosecond);

void BM_PressSmallBook(benchmark::State& state) {
  for (auto _ : state) {
    ParsedSource source;
    parseBookSource(smallSource, source);
    const PressResult result = pressBook(source, std::nullopt);
    if (!result.book) {
      state.SkipWithError(result.formatError.c_str());
      return;
    }
    benchmark::DoNotOptimize(result.book->files.streamFile.data());
  }
}
BENCHMARK(BM_PressSmallBook)->Unit(benchmark::kMicrosecond);

// The same novel as an EPUB, read into a book (to set beside the plain import above).
const std::vector<std::uint8_t>& novelEpub() {
  static const std::vector<std::uint8_t> bytes = generateEpub(novelOptions());
  return bytes;
}

void BM_ImportEpubNovel(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> warnings;
    const EpubImport epub = importEpub(novelEpub(), {}, warnings);
    if (!epub.source) {
      state.SkipWithError("the generated EPUB is refused");
      return;
    }
    benchmark::DoNotOptimize(epub.source->stream.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * novelEpub().size()));
}
BENCHMARK(BM_ImportEpubNovel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
