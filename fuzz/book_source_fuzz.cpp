// Feeds arbitrary bytes to the book source parser: refusals are fine, crashes and sanitizer
// reports are not; a source it accepts opens with the help page and names its chapters in order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "parsed_source_check.h"
#include "press/source/book_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  txr::press::ParsedSource source;
  const txr::press::SourceErrors errors =
      txr::press::parseBookSource(std::string_view(reinterpret_cast<const char*>(data), size), source);
  if (!errors) txr::fuzz::checkParsedSource(source);
  return 0;
}
