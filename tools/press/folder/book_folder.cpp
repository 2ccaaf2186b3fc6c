// The decoding stops at the end code; a stream that never reaches it is refused once more
// tokens were read than its bits could hold.
#include "press/folder/book_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "book/book_loader.h"
#include "platform/headless/headless_platform.h"

namespace txr::press {
namespace {

// Reads a book's folder back into memory through a headless platform: font first, then the rest,
// which readies the cursor, then the stream token by token. Each token is kept beside the text it
// decodes to, at the same index. The title picture, the file sizes and the edition are added
// afterwards, once decoding has succeeded.
constexpr std::uint8_t endCodeByte = 0xC4;

std::optional<std::string> readText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each picture row holds its four planes one after another, and plane p gives bit p of the grey,
// the leftmost pixel being a byte's high bit. With 80 bytes per row, pixel x 10, y 2 reads plane 3
// at byte 640 + 240 + 1 = 881 under mask 0x20; bits set in planes 0 and 2 alone make grey 5.
PictureImage greysOf(const TitlePicture& picture) {
  PictureImage image{picture.width, picture.height, {}};
  image.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
  for (unsigned y = 0; y < picture.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * 4 * picture.bytesPerRow;
    for (unsigned x = 0; x < picture.width; ++x) {
      std::uint8_t grey = 0;
      for (unsigned plane = 0; plane < 4; ++plane) {
        const std::uint8_t byte = picture.planes[row + plane * picture.bytesPerRow + x / 8];
        if (byte & (0x80 >> (x % 8))) grey = static_cast<std::uint8_t>(grey | (1u << plane));
      }
      image.pixels.push_back(grey);
    }
  }
  return image;
}

}  // namespace

std::optional<LoadedBook> loadBookFolder(const std::string& folder, std::string& error) {
  namespace fs = std::filesystem;
  LoadedBook book;
  book.data = std::make_unique<BookData>();
  {
    HeadlessPlatform machine(folder, InputScript{});
    Platform platform = machine.platform();
    BookFiles files;
    StreamCursor cursor;
    LoadFailure failure = loadBookFont(platform, *book.data, files);
    if (failure == LoadFailure::None) failure = loadBookRest(platform, *book.data, files, cursor);
    if (failure != LoadFailure::None) {
      error = std::string(loadFailureMessage(failure)) + " in " + folder;
      return std::nullopt;
    }
    // Allows one token for every 5 bits, and a little over: 10 words give 320 / 5 + 1 = 65.
    // Widening to 64 bits first keeps the product from overflowing.
    const std::uint64_t limit = std::uint64_t{book.data->streamWordCount} * 32 / 5 + 1;
    for (std::uint64_t n = 0;; ++n) {
      if (n > limit) {
        error = "the stream of " + folder + " never reaches the end code";
        return std::nullopt;
      }
      const Token token = decodeNextToken(cursor, *book.data);
      const std::span<const std::uint8_t> text = wordText(*book.data, wordNumberOf(*book.data, token));
      book.tokens.push_back(token);
      book.texts.emplace_back(text.begin(), text.end());
      // Tested after both pushes, so the end code's own token and text are the last entries.
      if (token.wordClass == onceWordClass && token.value > 0 && text.size() == 1 && text[0] == endCodeByte) break;
    }
  }
  if (book.data->picture.present) book.picture = greysOf(book.data->picture);
  const fs::path base(folder);
  const char* names[] = {"TXR314.DCO", "TXR314.TCO", "TXR314.PCO"};
  for (int i = 0; i < 3; ++i) {
    // With an error code a missing file does not throw; its size is recorded as 0.
    std::error_code ignored;
    const auto size = fs::file_size(base / names[i], ignored);
    book.fileBytes[i] = ignored ? 0 : size;
  }
  if (const std::optional<std::string> raw = readText(base / "TXR314.DCO")) book.bookFile.assign(raw->begin(), raw->end());
  const std::optional<std::string> editionText = readText(base / "edition.txt");
  if (!editionText) {
    // Without its edition the book still reads; its texts and chapter titles are unknown.
    book.editionMissing = true;
    return book;
  }
  std::string editionError;
  // Unlike a missing edition, one that cannot be read as an edition refuses the whole book.
  const std::optional<EditionFile> edition = readEditionFile(*editionText, editionError);
  if (!edition) {
    error = (base / "edition.txt").string() + ": " + editionError;
    return std::nullopt;
  }
  book.edition = *edition;
  return book;
}

}  // namespace txr::press
