// Saved from a word processor, an etext is as often UTF-16 or Latin-1 as UTF-8; read as UTF-8
// either would press into a book of stray characters, or of nothing at all.
#include "press/source/text_encoding.h"

#include "platform/character_set.h"

namespace txr::press {

std::optional<EncodingFault> findEncodingFault(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return EncodingFault{{1, 1}, true};
  SourcePosition at{1, 1};
  for (std::size_t offset = 0; offset < text.size();) {
    const std::optional<char32_t> character = decodeUtf8(text, offset);
    if (!character) return EncodingFault{at, false};
    if (*character == U'\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return std::nullopt;
}

std::optional<SourceError> findEncodingError(std::string_view text) {
  const std::optional<EncodingFault> fault = findEncodingFault(text);
  if (!fault) return std::nullopt;
  if (fault->utf16) return SourceError{fault->at, "the text is UTF-16; the press reads UTF-8 (iconv -f UTF-16 -t UTF-8 converts it)"};
  return SourceError{fault->at, "malformed UTF-8; the press reads UTF-8 text (a Latin-1 text converts with "
                                "iconv -f LATIN1 -t UTF-8)"};
}

}  // namespace txr::press
