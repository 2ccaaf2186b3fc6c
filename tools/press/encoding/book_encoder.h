// The press's writer of the three book files: a word table already split into the seven
// classes and a token sequence with its checkpoints in, the files' bytes out. Anything the
// format cannot express, and every capacity overrun, is refused with a message.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "book/screen_font.h"
#include "book/stream_cursor.h"
#include "press/encoding/picture_encoder.h"

namespace txr::press {

using Bytes = std::vector<std::uint8_t>;

struct BookContent {
  std::array<std::vector<Bytes>, wordClassCount> classWords;  // each class's word texts in value order
  std::vector<Token> tokens;  // class 6 tokens are the escape: value = once index, in order
  std::array<std::uint32_t, checkpointCount> checkpointTokens{};  // checkpoint i stands after this many tokens
  std::uint32_t endOfBookToken = 0;                               // the 36th token number
  std::array<std::uint8_t, fontRangeGlyphBytes> fontGlyphs{};     // glyph bytes of the font range list, in order
  std::optional<PictureImage> picture;
};

struct SectionSizes {
  std::uint32_t fontBytes = 0;          // N
  std::uint32_t wordEndCount = 0;       // W
  std::uint32_t lengthBytes = 0;        // LB
  std::uint32_t fragmentBytes = 0;      // MB
  std::uint32_t fragmentCount = 0;      // entries of the fragment table in use
  std::uint32_t textBytes = 0;          // TB
  std::uint32_t storedTextBytes = 0;    // word texts before letter restoration, as the loader decodes them
  std::uint32_t restoredTextBytes = 0;  // the word pool
  std::uint32_t streamBytes = 0;
  std::uint32_t picturePackedBytes = 0;
};

struct EncodedBook {
  Bytes bookFile;
  Bytes streamFile;
  Bytes pictureFile;  // empty without a picture
  SectionSizes sizes;
};

struct EncodeResult {
  std::optional<EncodedBook> book;
  std::string error;  // why there is no book
};

EncodeResult encodeBook(const BookContent& content);

}  // namespace txr::press
