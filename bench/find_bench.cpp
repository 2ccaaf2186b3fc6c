// Finding a word that occurs once, at the very end of a generated book that fills the
// stream: with one matching word-list entry (the scan by class) and with ten (every token
// decoded and compared), each against decoding the whole stream in the same run; and the
// whole F command through a reader session, against the session's own hand-over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "book/stream_cursor.h"
#include "commands/word_search.h"
#include "capacity_novel.h"
#include "press/check/book_files_only.h"
#include "press/pipeline/book_press.h"
#include "session/reader_session.h"
#include "session_timing.h"
#include "startup/edition_file.h"
#include "support/loader_machine.h"

namespace {

using namespace txr;
using namespace txr::press;

const std::string targetText = "zyxwvutsr";

// The generated novel with the target word added to the word list `entries` times and used
// once, as the last token before the end code.
struct BookWithTarget {
  EncodedBook encoded;
  Edition edition{};
  std::unique_ptr<BookData> book = std::make_unique<BookData>();
  std::uint32_t endCodeToken = 0;

  explicit BookWithTarget(unsigned entries) {
    const PressedBook pressed = pressCapacityNovel();
    BookContent content = bookContentOf(pressed, std::nullopt);
    // The highest class below the once words with room for the entries: its tokens are the
    // rarest the scan by class stops at.
    std::uint8_t wordClass = 5;
    const auto full = [&](std::uint8_t c) { return content.classWords[c].size() + entries > (1U << classValueWidths[c]); };
    while (wordClass > 1 && full(wordClass)) --wordClass;
    const auto value = static_cast<std::uint32_t>(content.classWords[wordClass].size());
    for (unsigned i = 0; i < entries; ++i) content.classWords[wordClass].emplace_back(targetText.begin(), targetText.end());
    content.tokens.insert(content.tokens.end() - 1, Token{wordClass, value});
    EncodeResult result = encodeBook(content);
    if (!result.book) {
      std::fprintf(stderr, "the benchmark book does not encode: %s\n", result.error.c_str());
      std::abort();
    }
    encoded = *result.book;
    edition = parseEdition(writeEditionFile(pressed.edition)).edition;
    testing::LoaderMachine machine;
    machine.addBook(encoded);
    StreamCursor cursor;
    if (machine.load(*book, cursor) != LoadFailure::None) std::abort();
    std::uint32_t endMarkerOnce = 0;
    endCodeToken = endCodeTokenNumber(*book, findEndMarker(*book, endMarkerOnce));
  }
};

const BookWithTarget& bookWithTarget(unsigned entries) {
  static const BookWithTarget one(1);
  static const BookWithTarget ten(10);
  return entries == 1 ? one : ten;
}

// What F does between the text and the screen: the word list, the scan from the start of
// the stream, and where to lay out the occurrence.
std::uint32_t findTarget(const BookWithTarget& target) {
  const BookData& book = *target.book;
  const auto text = std::span(reinterpret_cast<const std::uint8_t*>(targetText.data()), targetText.size());
  const FindMatches matches = matchWordList(book, text);
  StreamCursor cursor;
  seekDecoderToCheckpoint(cursor, book, 0);
  std::uint32_t tokenNumber = 0;
  const std::optional<std::uint32_t> found = scanForMatch(cursor, book, matches, target.endCodeToken, tokenNumber);
  if (!found || *found + 1 != target.endCodeToken) std::abort();
  return layoutForOccurrence(book.checkpoints, *found, 0)->displayStart;
}

// Every token decoded and its word looked up, from the start to the end code.
std::uint32_t decodeWholeStream(const BookWithTarget& target) {
  const BookData& book = *target.book;
  StreamCursor cursor;
  seekDecoderToCheckpoint(cursor, book, 0);
  std::uint32_t bytes = 0;
  for (std::uint32_t n = 0; n < target.endCodeToken; ++n) {
    bytes += static_cast<std::uint32_t>(wordText(book, wordNumberOf(book, decodeNextToken(cursor, book))).size());
  }
  return bytes;
}

template <typename Pass>
double fastestSeconds(Pass pass, int runs) {
  double fastest = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(pass());
    fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return fastest;
}

void DecodeWholeStream(benchmark::State& state) {
  const BookWithTarget& target = bookWithTarget(1);
  for (auto _ : state) benchmark::DoNotOptimize(decodeWholeStream(target));
  state.counters["tokens"] = static_cast<double>(target.endCodeToken);
}
BENCHMARK(DecodeWholeStream)->Unit(benchmark::kMicrosecond);

void FindWordOnceAtTheEnd(benchmark::State& state) {
  const BookWithTarget& target = bookWithTarget(static_cast<unsigned>(state.range(0)));
  const double decodeSeconds = fastestSeconds([&] { return decodeWholeStream(target); }, 20);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(findTarget(target));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perFind = seconds / static_cast<double>(state.iterations());
  // Below 1 the search is faster than decoding the stream; the frame share is of 70 Hz.
  state.counters["vsDecodingTheStream"] = perFind / decodeSeconds;
  state.counters["shareOf70HzFrame"] = perFind * 70.0;
}
BENCHMARK(FindWordOnceAtTheEnd)->ArgName("entries")->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// A reader on the book's files, on its first screen of reading.
struct FindSession {
  std::filesystem::path folder;
  std::unique_ptr<BookFilesOnly> files;
  std::unique_ptr<ReaderSession> session;

  explicit FindSession(const BookWithTarget& target) {
    char name[] = "/tmp/txr-find-bench-XXXXXX";
    folder = mkdtemp(name);
    writeBytes(folder / "TXR314.DCO", target.encoded.bookFile);
    writeBytes(folder / "TXR314.TCO", target.encoded.streamFile);
    files = std::make_unique<BookFilesOnly>(folder.string());
    session = std::make_unique<ReaderSession>(folder.string(), target.edition, SessionOptions{{}, {}, files.get()});
    session->run("Enter");
  }
  ~FindSession() {
    session.reset();
    std::filesystem::remove_all(folder);
  }
};

void SessionHandOver(benchmark::State& state) {
  FindSession bench(bookWithTarget(1));
  timeEach(state, [&](const char* keys) { bench.session->run(keys); }, "Shift+F1", nullptr);
}
BENCHMARK(SessionHandOver)->UseManualTime()->Unit(benchmark::kMicrosecond);

// F, the word and Enter, up to the occurrence's screen laid out with the word highlighted.
void FindCommandInSession(benchmark::State& state) {
  FindSession bench(bookWithTarget(static_cast<unsigned>(state.range(0))));
  const std::string keys = "F \"" + targetText + "\" Enter";
  timeEach(state, [&](const char* script) { bench.session->run(script); }, keys.c_str(), "Tab");
}
BENCHMARK(FindCommandInSession)->ArgName("entries")->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
