// Feeds arbitrary bytes to the book source parser and to the plain-text import, and presses
// whatever they accept: refusals are fine, crashes and sanitizer reports are not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "press/pipeline/book_press.h"
#include "press/plain/plain_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  txr::press::ParsedSource source;
  if (!txr::press::parseBookSource(text, source)) txr::press::pressBook(source, std::nullopt);
  std::vector<std::string> warnings;
  if (!txr::press::importPlainText(text, {}, source, warnings)) txr::press::pressBook(source, std::nullopt);
  return 0;
}
