// Loading a book at every capacity of the format (against the 14.3 ms of a 70 Hz frame), the
// load-time stream check alone, decoding the whole stream as tokens per second and as a
// ratio to plain passes over the same bytes in the same run, and scanToClass over the stream.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "book/book_validation.h"
#include "book/stream_cursor.h"
#include "support/book_content_generator.h"
#include "support/loader_machine.h"

namespace {

using namespace txr;

struct CapacityBook {
  press::BookContent content;
  press::EncodedBook encoded;
  std::unique_ptr<BookData> book = std::make_unique<BookData>();
  std::uint32_t endMarkerOnce = 0;
  CapacityBook() {
    content = testing::randomBookContent(7, testing::capacityShape());
    encoded = *press::encodeBook(content).book;
    testing::LoaderMachine machine;
    machine.addBook(encoded);
    StreamCursor cursor;
    machine.load(*book, cursor);
    findEndMarker(*book, endMarkerOnce);
  }
};

const CapacityBook& capacityBook() {
  static const CapacityBook book;
  return book;
}

template <typename Pass>
double secondsOf(Pass pass) {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(pass());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LoadCapacityBook(benchmark::State& state) {
  const CapacityBook& source = capacityBook();
  testing::LoaderMachine machine;
  machine.addBook(source.encoded);
  auto book = std::make_unique<BookData>();
  StreamCursor cursor;
  double seconds = 0;
  for (auto _ : state) {
    seconds += secondsOf([&] {
      if (machine.load(*book, cursor) != LoadFailure::None) state.SkipWithError("the capacity book did not load");
      return book->streamWordCount;
    });
  }
  // The share of one 70 Hz frame (14.3 ms) that a load takes; below 1 it fits.
  state.counters["shareOf70HzFrame"] = seconds / static_cast<double>(state.iterations()) * 70.0;
}
BENCHMARK(LoadCapacityBook)->Unit(benchmark::kMillisecond);

void CheckTokenStream(benchmark::State& state) {
  const CapacityBook& source = capacityBook();
  for (auto _ : state) benchmark::DoNotOptimize(tokenStreamValid(*source.book));
}
BENCHMARK(CheckTokenStream)->Unit(benchmark::kMillisecond);

std::uint32_t decodeWholeStream(const BookData& book, std::uint32_t endMarkerOnce) {
  StreamCursor cursor;
  startStream(cursor, book, 32);
  std::uint32_t tokens = 0;
  std::uint32_t words = 0;
  for (;;) {
    const Token token = decodeNextToken(cursor, book);
    ++tokens;
    words += wordNumberOf(book, token);
    if (token.wordClass == onceWordClass && token.value == endMarkerOnce) return tokens + (words & 1);
  }
}

// The plain passes: the words summed (as fast as memory goes), and the bytes one at a time
// through a checksum that each byte depends on.
std::uint32_t sumWords(const BookData& book) {
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < book.streamWordCount; ++i) sum += book.stream[i];
  return sum;
}
std::uint32_t checksumBytes(const BookData& book) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(book.stream.data());
  std::uint32_t hash = 2166136261U;
  for (std::uint32_t i = 0; i < book.streamWordCount * 4; ++i) hash = (hash ^ bytes[i]) * 16777619U;
  return hash;
}


void DecodeWholeStream(benchmark::State& state) {
  const CapacityBook& source = capacityBook();
  const BookData& book = *source.book;
  double decodeSeconds = 0;
  double sumSeconds = 0;
  double checksumSeconds = 0;
  for (auto _ : state) {
    decodeSeconds += secondsOf([&] { return decodeWholeStream(book, source.endMarkerOnce); });
    state.PauseTiming();
    sumSeconds += secondsOf([&] { return sumWords(book); });
    checksumSeconds += secondsOf([&] { return checksumBytes(book); });
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * source.content.tokens.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * book.streamWordCount * 4));
  // Above 1 the decoder is faster than the pass; 0.25 is a quarter of its speed.
  state.counters["speedVsWordSum"] = sumSeconds / decodeSeconds;
  state.counters["speedVsByteChecksum"] = checksumSeconds / decodeSeconds;
}
BENCHMARK(DecodeWholeStream)->Unit(benchmark::kMicrosecond);

void ScanToClassWholeStream(benchmark::State& state) {
  const CapacityBook& source = capacityBook();
  const BookData& book = *source.book;
  const auto target = static_cast<std::uint8_t>(state.range(0));
  std::uint32_t count = 0;
  for (auto _ : state) {
    StreamCursor cursor;
    startStream(cursor, book, 32);
    count = 0;
    while (scanToClass(cursor, book, target, count).wordClass != noWordClass) {
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(ScanToClassWholeStream)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
