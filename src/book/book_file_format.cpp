// Sections are taken by their size fields; a read past the end of the file fails the split
// instead of reading on.
#include "book/book_file_format.h"

#include <algorithm>

#include "platform/little_endian.h"

namespace txr {
namespace {

// Walks a book file held in memory from front to back. The position moves only when a take
// succeeds and never passes the end of the file, so a failed take leaves the cursor where it was.
class SectionCursor {
 public:
  explicit SectionCursor(std::span<const std::uint8_t> file) : file_(file) {}

  // The next `count` bytes, or nothing when the file ends before them.
  std::optional<std::span<const std::uint8_t>> take(std::size_t count) {
    // The count is compared with the bytes left because at_ + count could overflow. The
    // subtraction cannot wrap, since at_ is at most the file size; a count equal to the bytes left
    // still succeeds.
    if (count > file_.size() - at_) return std::nullopt;
    const auto bytes = file_.subspan(at_, count);
    at_ += count;
    return bytes;
  }
  std::optional<std::uint16_t> sizeField() {
    const auto bytes = take(sizeFieldBytes);
    return bytes ? std::optional(readLe16(bytes->data())) : std::nullopt;
  }
  std::span<const std::uint8_t> rest() { return file_.subspan(at_); }

 private:
  std::span<const std::uint8_t> file_;
  std::size_t at_ = 0;
};

void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

// The records are packed without padding, so each field is read at its own byte offset instead of
// copying a struct over the bytes. After 4 bytes of sizes come 35 records of 7 bytes (245) and 36
// tokens of 4 bytes (144), 393 in all.
WordListHeader readWordListHeader(std::span<const std::uint8_t, wordListHeaderBytes> bytes) {
  WordListHeader header;
  header.wordEndCount = readLe16(&bytes[0]);
  header.lengthBytes = readLe16(&bytes[sizeFieldBytes]);
  const std::uint8_t* record = &bytes[2 * sizeFieldBytes];
  for (CheckpointRecord& into : header.checkpoints.records) {
    into = CheckpointRecord{readLe32(record), record[4], readLe16(record + 5)};
    record += checkpointRecordBytes;
  }
  for (std::uint32_t& token : header.checkpoints.tokens) {
    token = readLe32(record);
    record += checkpointTokenBytes;
  }
  return header;
}

WordTextSizes readWordTextSizes(std::span<const std::uint8_t, wordTextSizesBytes> bytes) {
  return WordTextSizes{readLe16(&bytes[0]), readLe16(&bytes[sizeFieldBytes])};
}

// Each take runs only if the one before it succeeded, so testing the last of a chain covers the
// whole chain. Counts are kept as stored and not held against the loader's capacities.
std::optional<BookFileSections> splitBookFile(std::span<const std::uint8_t> file) {
  SectionCursor in(file);
  BookFileSections s;
  const auto fontCount = in.sizeField();
  const auto font = fontCount ? in.take(*fontCount) : std::nullopt;
  const auto classCount = font ? in.sizeField() : std::nullopt;
  const auto classBytes = classCount ? in.take(classBaseBytes * *classCount) : std::nullopt;
  const auto headerBytes = classBytes ? in.take(wordListHeaderBytes) : std::nullopt;
  if (!headerBytes) return std::nullopt;
  s.font.assign(font->begin(), font->end());
  s.classCount = *classCount;
  // The section was taken as 4 bytes per class, 28 bytes for a count of 7, so the last readLe32
  // ends exactly at its end.
  for (std::size_t at = 0; at < classBytes->size(); at += classBaseBytes) s.classBase.push_back(readLe32(&(*classBytes)[at]));
  s.header = readWordListHeader(headerBytes->first<wordListHeaderBytes>());
  const auto lengths = in.take(s.header.lengthBytes);
  const auto sizeBytes = lengths ? in.take(wordTextSizesBytes) : std::nullopt;
  if (!sizeBytes) return std::nullopt;
  s.lengths.assign(lengths->begin(), lengths->end());
  s.textSizes = readWordTextSizes(sizeBytes->first<wordTextSizesBytes>());
  // The fragments lie before the texts in the file, although their size field comes second.
  const auto fragments = in.take(s.textSizes.fragmentBytes);
  const auto texts = fragments ? in.take(s.textSizes.textBytes) : std::nullopt;
  if (!texts) return std::nullopt;
  s.fragments.assign(fragments->begin(), fragments->end());
  s.texts.assign(texts->begin(), texts->end());
  const auto trailing = in.rest();
  s.trailing.assign(trailing.begin(), trailing.end());
  return s;
}

// Writes the sections in the order splitBookFile takes them, so joining an unchanged split gives
// the same bytes back. Only the font's size field is computed from its section; the others go out
// as stored, even where they disagree with the data.
std::vector<std::uint8_t> joinBookFile(const BookFileSections& s) {
  std::vector<std::uint8_t> out;
  appendLe16(out, static_cast<std::uint16_t>(s.font.size()));
  append(out, s.font);
  appendLe16(out, s.classCount);
  for (const std::uint32_t base : s.classBase) appendLe32(out, base);
  appendLe16(out, s.header.wordEndCount);
  appendLe16(out, s.header.lengthBytes);
  for (const CheckpointRecord& record : s.header.checkpoints.records) {
    appendLe32(out, record.streamByte);
    out.push_back(record.bitsLeft);
    appendLe16(out, record.onceCounterStart);
  }
  for (const std::uint32_t token : s.header.checkpoints.tokens) appendLe32(out, token);
  append(out, s.lengths);
  appendLe16(out, s.textSizes.textBytes);
  appendLe16(out, s.textSizes.fragmentBytes);
  append(out, s.fragments);
  append(out, s.texts);
  append(out, s.trailing);
  return out;
}

// Only unpacks the fields, without checking their ranges; the loader hands the header to
// decodePicture, which can refuse it.
PictureHeader readPictureHeader(std::span<const std::uint8_t, pictureHeaderBytes> bytes) {
  PictureHeader header;
  header.width = readLe16(&bytes[0]);
  header.height = readLe16(&bytes[2]);
  std::copy_n(&bytes[pictureSizeBytes], pictureCodeCount, header.codeValues.begin());
  header.runMask = readLe32(&bytes[pictureSizeBytes + pictureCodeCount]);
  return header;
}

// Field order and widths must stay those of readPictureHeader.
void appendPictureHeader(std::vector<std::uint8_t>& out, const PictureHeader& header) {
  appendLe16(out, header.width);
  appendLe16(out, header.height);
  append(out, header.codeValues);
  appendLe32(out, header.runMask);
}

}  // namespace txr
