// Feeds arbitrary bytes to the loader as the three book files, and after a load that succeeds
// drives the decoder over the whole book the way the reader does, from every checkpoint.
// Input: two little-endian 32-bit sizes (book file, picture file), then the book file, the
// picture file, and the rest as the stream file; a picture size of 0xFFFFFFFF means none.
#include <cstdint>
#include <memory>
#include <vector>

#include "book/stream_cursor.h"
#include "platform/little_endian.h"
#include "support/loader_machine.h"

namespace {

// Decodes from checkpoint `index` to the end code, reading every word's text.
void readFrom(const txr::BookData& book, unsigned index, std::uint32_t endMarkerOnce) {
  txr::StreamCursor cursor;
  txr::seekDecoderToCheckpoint(cursor, book, index);
  volatile std::uint8_t sink = 0;
  for (std::uint32_t n = book.checkpoints.tokens[index]; n < 400000; ++n) {
    const txr::Token token = txr::decodeNextToken(cursor, book);
    const auto text = txr::wordText(book, txr::wordNumberOf(book, token));
    if (text.empty()) __builtin_trap();  // a checked book names only real words
    for (const std::uint8_t byte : text) sink = static_cast<std::uint8_t>(sink + byte);
    if (token.wordClass == txr::onceWordClass && token.value == endMarkerOnce) return;
  }
  __builtin_trap();  // a checked book reaches its end code
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const std::uint32_t bookSize = txr::readLe32(data);
  const std::uint32_t pictureSize = txr::readLe32(data + 4);
  const std::size_t rest = size - 8;
  const bool hasPicture = pictureSize != 0xFFFFFFFF;
  if (bookSize > rest || (hasPicture && pictureSize > rest - bookSize)) return 0;
  const std::uint8_t* next = data + 8;
  txr::testing::LoaderMachine machine;
  machine.files.add("TXR314.DCO", std::vector<std::uint8_t>(next, next + bookSize));
  next += bookSize;
  if (hasPicture) {
    machine.files.add("TXR314.PCO", std::vector<std::uint8_t>(next, next + pictureSize));
    next += pictureSize;
  }
  machine.files.add("TXR314.TCO", std::vector<std::uint8_t>(next, data + size));

  static auto book = std::make_unique<txr::BookData>();
  txr::StreamCursor cursor;
  if (machine.load(*book, cursor) != txr::LoadFailure::None) return 0;
  std::uint32_t endMarkerOnce = 0;
  txr::findEndMarker(*book, endMarkerOnce);
  for (unsigned i = 0; i < txr::checkpointCount; ++i) readFrom(*book, i, endMarkerOnce);
  std::uint32_t count = 0;
  for (std::uint8_t target = 0; target <= txr::onceWordClass; ++target) {
    txr::seekDecoderToCheckpoint(cursor, *book, 0);
    for (int i = 0; i < 1000 && txr::scanToClass(cursor, *book, target, count).wordClass != txr::noWordClass; ++i) {
    }
  }
  return 0;
}
