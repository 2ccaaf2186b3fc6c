// Feeds arbitrary bytes to the reader as its configuration file, then checks that every
// setting is in range and that every bookmark kept lies in the store and inside the book.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/reader.h"
#include "platform/headless/headless_platform.h"
#include "commands/bookmark_list.h"
#include "settings/config_file.h"
#include "support/memory_file_system.h"

namespace {

// The trap kills the process at the first condition that fails, which the fuzzer records as a
// crash on that input.
void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  txr::testing::MemoryFileSystem files;
  files.add("TXR314.CNF", std::vector<std::uint8_t>(data, data + size));
  txr::HeadlessPlatform machine(files, txr::parseInputScript("a a a").script);
  txr::Platform platform = machine.platform();
  static const txr::Edition edition{};
  auto book = std::make_unique<txr::BookData>();
  // The fill has to come first, as it would overwrite the two entries set after it. The
  // checkpoints then start at tokens 0, 100, 5000, 5000 and so on, and the bookmark check below
  // takes its bounds of 100 and 5000 from them.
  book->checkpoints.tokens.fill(5000);
  book->checkpoints.tokens[0] = 0;
  book->checkpoints.tokens[1] = 100;
  auto reader = std::make_unique<txr::Reader>(platform, edition, *book);
  txr::readConfigAtStartUp(*reader);
  if (machine.inputEnded()) return 0;
  // The token range asserted below holds only for the bookmarks this leaves, so it has to run
  // before the walk.
  txr::dropBookmarksOutsideBook(*reader);
  const txr::SettingsBlock& settings = reader->settings;
  check(settings.leftMargin <= 19 && settings.rightMargin <= 19 && settings.scrollSpeed <= 9 && settings.notesMode <= 2);
  // A VGA DAC register holds six bits for each colour, hence 63.
  for (const txr::DacColour& colour : settings.palette.registers) {
    check(colour.red <= 63 && colour.green <= 63 && colour.blue <= 63);
  }
  const txr::BookmarkList& bookmarks = reader->config.bookmarks;
  check(bookmarks.bytesInUse <= txr::bookmarkStoreBytes);
  std::size_t walked = 0;
  for (unsigned i = 0; i < bookmarks.count; ++i) {
    const txr::BookmarkRecord bookmark = txr::bookmarkAt(bookmarks, i);
    walked += txr::bookmarkBodyBytes + bookmark.label.size();
    check(bookmark.label.size() <= txr::maxLabelLength);
    check(bookmark.lineStart.tokenNumber >= 100 && bookmark.lineStart.tokenNumber <= 5000);
    check(bookmark.notesMode <= 2 && bookmark.leftMargin <= 19 && bookmark.rightMargin <= 19);
  }
  // The records must fill the used bytes exactly: three bookmarks with labels of 4, 0 and 10 bytes
  // have to give three bodies plus 14.
  check(walked == bookmarks.bytesInUse);
  return 0;
}
