// Reads a pressed book back from its folder the way the reader loads it: the three book
// files through the reader's own loader, the token texts by decoding the whole stream, the
// picture's greys from its planes, and the edition file.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/book_data.h"
#include "book/stream_cursor.h"
#include "press/encoding/picture_encoder.h"
#include "startup/edition_file.h"

namespace txr::press {

struct LoadedBook {
  std::unique_ptr<BookData> data;
  std::vector<Token> tokens;                     // up to and including the end code
  std::vector<std::vector<std::uint8_t>> texts;  // each token's word text
  std::optional<PictureImage> picture;
  EditionFile edition;
  bool editionMissing = false;  // no edition.txt beside the book files
  std::array<std::uint64_t, 3> fileBytes{};  // book, stream and picture file sizes
  std::vector<std::uint8_t> bookFile;        // TXR314.DCO as read
};

std::optional<LoadedBook> loadBookFolder(const std::string& folder, std::string& error);

}  // namespace txr::press
