// Reading the book files through the DOS file calls: single reads, large blocks in pieces of
// 16,000 bytes, and the whole stream file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "book/book_data.h"
#include "platform/file_system.h"

namespace txr {

inline constexpr std::size_t readPieceBytes = 16000;

// One read; the count read (a short count is not an error), or nothing on a DOS error.
std::optional<std::size_t> readExact(FileSystem& files, FileHandle handle, std::span<std::uint8_t> into);
// Reads `into` in pieces of 16,000 bytes; the total read, or nothing on a DOS error.
std::optional<std::size_t> readLarge(FileSystem& files, FileHandle handle, std::span<std::uint8_t> into);
// Reads the stream file into the stream buffer in pieces, stopping after an error or a short
// piece, and leaves the words in host order. False when the file holds more than the buffer.
bool readStreamFile(FileSystem& files, FileHandle handle, BookData& book);

// The stream buffer seen as the bytes the loader uses it for while the book is read.
std::span<std::uint8_t> streamBufferBytes(BookData& book);

}  // namespace txr
