// Feeds arbitrary bytes to the plain etext import: refusals and warnings are fine, crashes and
// sanitizer reports are not; a text it takes opens with the help page and names its chapters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parsed_source_check.h"
#include "press/plain/plain_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  txr::press::ParsedSource source;
  std::vector<std::string> warnings;
  const txr::press::SourceErrors errors = txr::press::importPlainText(
      std::string_view(reinterpret_cast<const char*>(data), size), {}, source, warnings);
  if (!errors) txr::fuzz::checkParsedSource(source);
  return 0;
}
