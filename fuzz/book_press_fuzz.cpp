// Presses the small inputs that the book source parser (or else the plain etext import) takes:
// a refusal of the press is fine; a book it makes must load in the reader, and must write back
// as a source that presses to the very same tokens, checkpoints and edition.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "press/pipeline/book_press.h"
#include "press/plain/plain_import.h"
#include "press/source/help_page.h"
#include "press/source/source_writer.h"
#include "support/loader_machine.h"

namespace {

// Past this the press only repeats what smaller books reach, slower.
constexpr std::size_t maxInputBytes = 2048;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// The default help page is the same in every book that has none of its own, and it is most of
// a small book's text: with it, a book of a few lines took twenty times as long to press. A
// page of one row stands in for it; the page itself is pressed, dumped and pressed again by
// the round-trip tests of generated books and plain texts.
void shortenDefaultHelpPage(txr::press::DisplayStream& stream) {
  using txr::press::DisplayItem;
  using txr::press::DisplayStream;
  static const DisplayStream defaultPage = [] {
    DisplayStream page;
    txr::press::appendDefaultHelpPage({}, page);
    return page;
  }();
  static const DisplayStream shortPage = [] {
    DisplayStream page;
    std::vector<txr::press::SourceError> unshown;
    txr::press::buildHelpPage({{"Keys.", {}}}, {}, page, unshown);
    return page;
  }();
  const auto sameItem = [](const DisplayItem& a, const DisplayItem& b) { return a.kind == b.kind && a.byte == b.byte; };
  if (stream.size() < defaultPage.size() ||
      !std::equal(defaultPage.begin(), defaultPage.end(), stream.begin(), sameItem)) {
    return;
  }
  stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(defaultPage.size()));
  stream.insert(stream.begin(), shortPage.begin(), shortPage.end());
}

void checkLoads(const txr::press::EncodedBook& files) {
  auto machine = std::make_unique<txr::testing::LoaderMachine>();
  auto book = std::make_unique<txr::BookData>();
  machine->addBook(files);
  txr::StreamCursor cursor;
  check(machine->load(*book, cursor) == txr::LoadFailure::None);
}

void checkWritesBack(const txr::press::PressedBook& pressed) {
  std::vector<std::vector<std::uint8_t>> texts;
  for (const txr::press::ShownToken& token : pressed.tokens) texts.push_back(token.bytes);
  const txr::press::WrittenSource written =
      txr::press::writeBookSource(texts, pressed.plan.tokens, pressed.edition, std::nullopt);
  if (!written.error.empty()) return;  // a stream no source can say, which dump refuses
  txr::press::ParsedSource again;
  check(!txr::press::parseBookSource(written.text, again));
  // The encoders make the files from the tokens and checkpoints alone, so equal ones press to
  // the same files; comparing them spares a second encoding.
  txr::press::PressedBook arranged;
  check(!txr::press::arrangeBook(again, arranged));
  check(arranged.tokens.size() == pressed.tokens.size() && arranged.plan.tokens == pressed.plan.tokens &&
        arranged.plan.endOfBook == pressed.plan.endOfBook &&
        txr::writeEditionFile(arranged.edition) == txr::writeEditionFile(pressed.edition));
  for (std::size_t t = 0; t < pressed.tokens.size(); ++t) check(arranged.tokens[t].bytes == pressed.tokens[t].bytes);
}

void press(txr::press::ParsedSource& source) {
  shortenDefaultHelpPage(source.stream);
  const txr::press::PressResult result = txr::press::pressBook(source, std::nullopt);
  if (!result.book) return;
  checkLoads(result.book->files);
  checkWritesBack(*result.book);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > maxInputBytes) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A source the parser takes would be a strange plain text: only the others are imported.
  txr::press::ParsedSource source;
  std::vector<std::string> warnings;
  if (!txr::press::parseBookSource(text, source) || !txr::press::importPlainText(text, {}, source, warnings)) {
    press(source);
  }
  return 0;
}
