// The layout of the three book files, read and written here only: the book file's sections in
// file order with their size fields, the picture file's header and the stream file's words.
// Every integer is little-endian; there is no header, magic number or version field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "book/book_data.h"
#include "book/title_picture.h"

namespace txr {

inline constexpr std::size_t sizeFieldBytes = 2;  // N, C, W, LB, TB and MB
inline constexpr std::uint32_t sizeFieldLimit = 0xFFFF;
inline constexpr std::size_t classBaseBytes = 4;
inline constexpr std::size_t checkpointRecordBytes = 7;  // streamByte, bitsLeft, onceCounter start
inline constexpr std::size_t checkpointTokenBytes = 4;
// The packed fragment table is read in one piece behind the unpacked table's 3,072 bytes.
inline constexpr std::uint32_t fragmentBytesCapacity = 62464;

// Sections 5 to 8, which the loader reads in one piece: W, LB, the 35 checkpoint records and
// the 36 checkpoint tokens.
struct WordListHeader {
  std::uint16_t wordEndCount = 0;  // W
  std::uint16_t lengthBytes = 0;   // LB
  CheckpointTable checkpoints;
};
inline constexpr std::size_t checkpointSectionsBytes =
    checkpointRecordBytes * checkpointCount + checkpointTokenBytes * (checkpointCount + 1);
inline constexpr std::size_t wordListHeaderBytes = 2 * sizeFieldBytes + checkpointSectionsBytes;
WordListHeader readWordListHeader(std::span<const std::uint8_t, wordListHeaderBytes> bytes);

// Sections 10 and 11: the size of the last section comes first.
struct WordTextSizes {
  std::uint16_t textBytes = 0;      // TB
  std::uint16_t fragmentBytes = 0;  // MB
};
inline constexpr std::size_t wordTextSizesBytes = 2 * sizeFieldBytes;
WordTextSizes readWordTextSizes(std::span<const std::uint8_t, wordTextSizesBytes> bytes);

// The whole book file, section by section, with its size fields as stored (so that a test can
// make them disagree with the sections).
struct BookFileSections {
  std::vector<std::uint8_t> font;  // section 2; section 1 is its size
  std::uint16_t classCount = 0;
  std::vector<std::uint32_t> classBase;
  WordListHeader header;
  std::vector<std::uint8_t> lengths;
  WordTextSizes textSizes;
  std::vector<std::uint8_t> fragments;
  std::vector<std::uint8_t> texts;
  std::vector<std::uint8_t> trailing;  // after section 13, never read
};

// Nothing when the file is shorter than its size fields say.
std::optional<BookFileSections> splitBookFile(std::span<const std::uint8_t> file);
std::vector<std::uint8_t> joinBookFile(const BookFileSections& sections);

// The picture file: width, height, 26 code values and the run mask, then the packed pixels.
inline constexpr std::size_t pictureSizeBytes = 4;
inline constexpr std::size_t pictureHeaderBytes = pictureSizeBytes + pictureCodeCount + 4;
PictureHeader readPictureHeader(std::span<const std::uint8_t, pictureHeaderBytes> bytes);
void appendPictureHeader(std::vector<std::uint8_t>& out, const PictureHeader& header);

// The stream file is nothing but 32-bit words.
inline constexpr std::size_t streamWordBytes = 4;

}  // namespace txr
