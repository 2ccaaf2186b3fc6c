// Writes seed inputs for the loader's fuzz target into a folder: small random books pressed
// with and without a picture, in the target's input layout.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/little_endian.h"
#include "support/book_content_generator.h"

// Each pass turns one seed number into a shape, a pressed book and one file named after that
// number; the first book that cannot be pressed ends the run with 1, and the files of earlier
// passes stay.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    txr::testing::ContentShape shape = txr::testing::smallShape();
    // Seed 1 asks for 400 tokens and seed 8 for 1100; the even seeds carry a picture, so each
    // layout comes up four times.
    shape.tokenCount = 300 + 100 * seed;
    shape.withPicture = seed % 2 == 0;
    const auto encoded = txr::press::encodeBook(txr::testing::randomBookContent(seed, shape));
    if (!encoded.book) {
      std::fprintf(stderr, "%s\n", encoded.error.c_str());
      return 1;
    }
    const auto& book = *encoded.book;
    std::vector<std::uint8_t> input;
    txr::appendLe32(input, static_cast<std::uint32_t>(book.bookFile.size()));
    // A size of 0 would tell the target that a picture file is there but empty, so a missing one
    // needs the marker.
    txr::appendLe32(input, book.pictureFile.empty() ? 0xFFFFFFFF : static_cast<std::uint32_t>(book.pictureFile.size()));
    input.insert(input.end(), book.bookFile.begin(), book.bookFile.end());
    input.insert(input.end(), book.pictureFile.begin(), book.pictureFile.end());
    input.insert(input.end(), book.streamFile.begin(), book.streamFile.end());
    std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(seed), std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  }
  return 0;
}
