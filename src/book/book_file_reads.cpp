// DOS reads for the loader, and the stream file's conversion to host-order words.
#include "book/book_file_reads.h"

#include <algorithm>
#include <bit>

#include "book/book_file_format.h"
#include "platform/little_endian.h"

namespace txr {

// A short count comes back as a success, so a caller that needs the whole span must compare the
// count itself.
std::optional<std::size_t> readExact(FileSystem& files, FileHandle handle, std::span<std::uint8_t> into) {
  const DosResult<std::size_t> result = files.read(handle, into);
  if (!result.ok()) return std::nullopt;
  // The clamp lets callers use the count as a length within their buffer.
  return std::min(result.value, into.size());
}

// 40,000 bytes are read as 16,000, 16,000 and 8,000. No piece counts for more than its size, so
// the total equals the size of `into` only when every piece was full.
std::optional<std::size_t> readLarge(FileSystem& files, FileHandle handle, std::span<std::uint8_t> into) {
  std::size_t total = 0;
  for (std::size_t offset = 0; offset < into.size(); offset += readPieceBytes) {
    const auto count = readExact(files, handle, into.subspan(offset, std::min(readPieceBytes, into.size() - offset)));
    if (!count) return std::nullopt;
    total += *count;
  }
  return total;
}

std::span<std::uint8_t> streamBufferBytes(BookData& book) {
  static_assert(sizeof(book.stream) == streamBufferCapacity);
  return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(book.stream.data()), streamBufferCapacity);
}

// A DOS error ends the loop like a short piece does: the bytes read before it are kept and the
// result is still true.
bool readStreamFile(FileSystem& files, FileHandle handle, BookData& book) {
  const std::span<std::uint8_t> buffer = streamBufferBytes(book);
  std::size_t total = 0;
  bool fileEnded = false;
  while (total < buffer.size()) {
    const std::size_t piece = std::min(readPieceBytes, buffer.size() - total);
    const auto count = readExact(files, handle, buffer.subspan(total, piece));
    total += count.value_or(0);
    if (!count || *count < piece) {
      fileEnded = true;
      break;
    }
  }
  // A full buffer must also be the end of the file: the buffer is the format's limit.
  if (!fileEnded) {
    std::uint8_t probe = 0;
    const auto more = readExact(files, handle, std::span(&probe, 1));
    if (more && *more > 0) return false;
  }
  // A last partial word is completed with zero bytes.
  const std::size_t wordCount = (total + streamWordBytes - 1) / streamWordBytes;
  // With 10 bytes read there are 3 words, and bytes 10 and 11 are cleared. The capacity is a
  // multiple of 4, so the rounding stays inside the buffer.
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(total),
            buffer.begin() + static_cast<std::ptrdiff_t>(wordCount * streamWordBytes), std::uint8_t{0});
  // A little-endian host already has the words in order. Elsewhere each word is converted in
  // place, read in full before it is overwritten.
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = 0; i < wordCount; ++i) book.stream[i] = readLe32(&buffer[i * streamWordBytes]);
  }
  book.streamWordCount = static_cast<std::uint32_t>(wordCount);
  return true;
}

}  // namespace txr
