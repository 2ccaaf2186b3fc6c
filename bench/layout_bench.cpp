// The silent re-layout on a generated book that fills the stream: the worst PgUp (top at a
// checkpoint's line, so the count starts one checkpoint earlier), a PgUp that counts twice
// (top on the line after it), the worst End, and PgDn composing one screen, each through a
// reader session with the session's own hand-over (a refused key) as baseline; and the
// silent composition of the whole book against decoding its tokens alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "book/book_loader.h"
#include "book/stream_cursor.h"
#include "layout/checkpoint_seek.h"
#include "layout/layout_loop.h"
#include "layout/line_composer.h"
#include "press/check/book_files_only.h"
#include "capacity_novel.h"
#include "press/pipeline/book_press.h"
#include "session/reader_session.h"
#include "session_timing.h"
#include "startup/edition_file.h"
#include "startup/startup.h"

namespace {

using namespace txr;
using namespace txr::press;

// A generated novel pressed into a folder of its own, as large as the stream holds.
struct CapacityFolder {
  std::filesystem::path folder;
  Edition edition{};
  std::size_t streamBytes = 0;
  CapacityFolder() {
    char name[] = "/tmp/txr-layout-bench-XXXXXX";
    folder = mkdtemp(name);
    const PressedBook pressed = pressCapacityNovel();
    writeBytes(folder / "TXR314.DCO", pressed.files.bookFile);
    writeBytes(folder / "TXR314.TCO", pressed.files.streamFile);
    streamBytes = pressed.files.streamFile.size();
    edition = parseEdition(writeEditionFile(pressed.edition)).edition;
  }
  ~CapacityFolder() { std::filesystem::remove_all(folder); }
};

const CapacityFolder& capacityFolder() {
  static const CapacityFolder book;
  return book;
}

// A reader at the default settings, left on chapter 1's first screen.
struct BenchSession {
  BookFilesOnly files{capacityFolder().folder.string()};
  ReaderSession session{capacityFolder().folder.string(), capacityFolder().edition, SessionOptions{{}, {}, &files}};
  BenchSession() { session.run("Enter"); }
  const LineStart& top() const { return session.reader().layout.screen.lineStarts[0]; }

  // Pages forward until the line `start` is on the screen, then brings it `extra` lines below
  // the top row.
  void bringToTop(const LineStart& start, unsigned extra) {
    const auto& starts = session.reader().layout.screen.lineStarts;
    for (int screen = 0; screen < 5000; ++screen) {
      for (unsigned row = 0; row < screenRows; ++row) {
        if (starts[row] != start) continue;
        for (unsigned down = 0; down < row + extra; ++down) session.run("Down");
        return;
      }
      session.run("PgDn");
    }
    std::abort();
  }
};

// The checkpoint after the longest stretch of text between two checkpoints.
unsigned checkpointAfterLongestStretch(const CheckpointTable& checkpoints) {
  unsigned best = 2;
  for (unsigned c = 2; c < checkpointCount; ++c) {
    if (checkpoints.tokens[c] - checkpoints.tokens[c - 1] > checkpoints.tokens[best] - checkpoints.tokens[best - 1]) best = c;
  }
  return best;
}

void SessionHandOver(benchmark::State& state) {
  BenchSession bench;
  timeEach(state, [&](const char* keys) { bench.session.run(keys); }, "Shift+F1", nullptr);
}
BENCHMARK(SessionHandOver)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PageDownOneScreen(benchmark::State& state) {
  BenchSession bench;
  bench.session.run("PgDn PgDn PgDn");
  timeEach(state, [&](const char* keys) { bench.session.run(keys); }, "PgDn", "PgUp");
}
BENCHMARK(PageDownOneScreen)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PageUpAtACheckpoint(benchmark::State& state, unsigned linesBelow) {
  BenchSession bench;
  const CheckpointTable& checkpoints = bench.session.reader().book.checkpoints;
  const unsigned c = checkpointAfterLongestStretch(checkpoints);
  bench.bringToTop(LineStart{checkpoints.tokens[c], 1, seekFormatState}, linesBelow);
  timeEach(state, [&](const char* keys) { bench.session.run(keys); }, "PgUp", "PgDn");
}
BENCHMARK_CAPTURE(PageUpAtACheckpoint, worst_top_at_checkpoint, 0U)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PageUpAtACheckpoint, two_counts_top_after_checkpoint, 1U)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// End costs most in the chapter whose last checkpoint stretch is longest; each chapter is
// tried once and the dearest is measured.
void WorstEnd(benchmark::State& state) {
  BenchSession bench;
  const Reader& reader = bench.session.reader();
  double dearest = 0;
  LineStart chapter{};
  for (unsigned k = 0; k < reader.edition.chapterCount; ++k) {
    const LineStart start{reader.book.checkpoints.tokens[reader.edition.boundaries[k]], 1, seekFormatState};
    bench.bringToTop(start, 1);
    const auto begin = std::chrono::steady_clock::now();
    bench.session.run("End");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (seconds > dearest) {
      dearest = seconds;
      chapter = start;
    }
    bench.session.run("PgDn");
  }
  BenchSession measured;
  measured.bringToTop(chapter, 1);
  timeEach(state, [&](const char* keys) { measured.session.run(keys); }, "End", nullptr);
}
BENCHMARK(WorstEnd)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The core alone: the book loaded, the stream at chapter 1, every line hidden, and the
// reader leaving through the exit menu once it waits at the end.
struct SilentReader {
  BookFilesOnly files{capacityFolder().folder.string()};
  HeadlessPlatform machine{files, parseInputScript("Esc Enter").script};
  Platform platform = machine.platform();
  std::unique_ptr<BookData> book = std::make_unique<BookData>();
  std::unique_ptr<Reader> reader = std::make_unique<Reader>(platform, capacityFolder().edition, *book);
  SilentReader() {
    BookFiles bookFiles;
    if (loadBookFont(platform, *book, bookFiles) != LoadFailure::None ||
        loadBookRest(platform, *book, bookFiles, reader->cursor) != LoadFailure::None) {
      std::abort();
    }
    connectLayers(*reader);
  }
};

void ComposeWholeBookSilently(benchmark::State& state) {
  SilentReader silent;
  Reader& reader = *silent.reader;
  std::size_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    silent.machine.appendScript(parseInputScript("Esc Enter").script);
    reader.commands.titleStage = 0;
    setTextGeometry(reader);
    seekCheckpoint(reader, 1, true);
    reader.layout.composer.linesToHide = hideUntilTarget;
    state.ResumeTiming();
    benchmark::DoNotOptimize(runLayoutLoop(reader));
    lines = reader.layout.composer.linesComposed;
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ComposeWholeBookSilently)->Unit(benchmark::kMillisecond);

void DecodeWholeBookAlone(benchmark::State& state) {
  SilentReader silent;
  Reader& reader = *silent.reader;
  const std::uint32_t end = reader.book.checkpoints.tokens[checkpointCount];
  for (auto _ : state) {
    seekDecoderToCheckpoint(reader.cursor, reader.book, 1);
    std::size_t bytes = 0;
    for (std::uint32_t n = reader.book.checkpoints.tokens[1]; n < end; ++n) {
      const Token token = decodeNextToken(reader.cursor, reader.book);
      bytes += wordText(reader.book, wordNumberOf(reader.book, token)).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["tokens"] = static_cast<double>(end - reader.book.checkpoints.tokens[1]);
}
BENCHMARK(DecodeWholeBookAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
