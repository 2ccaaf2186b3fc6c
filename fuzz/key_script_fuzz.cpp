// Feeds arbitrary bytes to the key-script parser and runs each script it accepts against a
// headless reader on a small generated book held in memory: whatever a script holds, the
// reader neither crashes nor leaves its settings' and screen's ranges.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reader.h"
#include "layout/screen_model.h"
#include "platform/headless/headless_platform.h"
#include "startup/startup.h"
#include "support/generated_book.h"
#include "support/memory_file_system.h"

namespace {

// Long scripts only repeat what short ones reach, slower; and a held right button repeats
// every six ticks, so a long hold is as many repeated events.
constexpr std::size_t maxActions = 300;
constexpr std::uint32_t maxHoldTicks = 2000;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

struct BookInMemory {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  txr::Edition edition;
};

const BookInMemory& book() {
  static const BookInMemory pressed = [] {
    txr::testing::TestBookSpec spec = txr::testing::generatedBook({1, 2, 6});
    spec.withPicture = true;
    const txr::testing::TestBook testBook(spec);
    BookInMemory book{{}, testBook.edition()};
    for (const char* name : {"TXR314.DCO", "TXR314.TCO", "TXR314.PCO"}) {
      std::ifstream in(testBook.files().file(name), std::ios::binary);
      book.files.emplace_back(name, std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}});
    }
    return book;
  }();
  return pressed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const txr::ScriptParseResult parsed =
      txr::parseInputScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.error.empty() || parsed.script.size() > maxActions) return 0;
  for (const txr::InputAction& action : parsed.script) {
    if (action.kind == txr::InputAction::Kind::RightHold && action.ticks > maxHoldTicks) return 0;
  }
  txr::testing::MemoryFileSystem files;
  for (const auto& [name, bytes] : book().files) files.add(name, bytes);
  // A copy the script makes reaches no printer of the machine.
  txr::HeadlessOptions options;
  options.printers = txr::PrinterDevices{{"", "", "", ""}, ""};
  txr::HeadlessPlatform machine(files, parsed.script, options);
  txr::Platform platform = machine.platform();
  auto bookData = std::make_unique<txr::BookData>();
  auto reader = std::make_unique<txr::Reader>(platform, book().edition, *bookData);
  txr::runReader(*reader, "");
  const txr::SettingsBlock& settings = reader->settings;
  check(settings.leftMargin <= txr::maxMargin && settings.rightMargin <= txr::maxMargin);
  check(settings.notesMode <= 2);
  check(settings.scrollSpeed <= txr::maxScrollSpeed);
  // A script may end while the text scrolls by itself, its rows anywhere in the scrolling area.
  const txr::AutoScrollState& scroll = reader->layout.autoScroll;
  const bool scrolling = reader->commands.readerMode == txr::ReaderMode::AutoScroll;
  check(reader->layout.screen.rowsOnScreen <= (scrolling ? txr::scrollAreaRows - 1 : txr::screenRows));
  check(scroll.scanLine < 16 && scroll.displayStart <= (txr::scrollAreaRows - txr::screenRows) * txr::rowBytes);
  return 0;
}
