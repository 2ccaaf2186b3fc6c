// Building the screen font from the BIOS tables and the book's run-length-coded glyphs.
#include "book/screen_font.h"

#include <algorithm>

#include "book/book_file_format.h"
#include "book/book_file_reads.h"
#include "platform/little_endian.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

// Builds the font in layers, each overwriting the one before: the BIOS 8 x 16 table, the BIOS
// alternates, then the book's glyphs. The run-length decoder produces a plain sequence of bytes,
// and RangeWriter alone decides which character each belongs to. The result stays in the book's
// data, so the font can be loaded again without the file.
constexpr std::uint32_t glyphBytes = 16;

// Where the glyph bytes go: the font range list walked range after range.
class RangeWriter {
 public:
  explicit RangeWriter(std::array<std::uint8_t, fontBytes>& font) : font_(font) {}
  void put(std::uint8_t byte) {
    // Both offsets start at 0, so the first byte opens the first range. After the last range they
    // stay equal, and each further byte returns here.
    if (position_ == rangeEnd_) {
      if (nextRange_ == fontRangeList.size()) return;
      const FontRange range = fontRangeList[nextRange_++];
      position_ = range.firstCode * glyphBytes;
      // The last code is included, hence the 1: range 15 to 48 covers bytes 240 up to, but not
      // including, 784.
      rangeEnd_ = (range.lastCode + 1U) * glyphBytes;
    }
    font_[position_++] = byte;
  }

 private:
  std::array<std::uint8_t, fontBytes>& font_;
  std::size_t nextRange_ = 0;
  std::uint32_t position_ = 0;
  std::uint32_t rangeEnd_ = 0;
};

void applyAlternateTable(std::span<const std::uint8_t> table, std::array<std::uint8_t, fontBytes>& font) {
  // Each record is a character code and its 16 rows, 17 bytes in all. Code 0 ends the table, and a
  // record cut short by the table's end is not copied.
  for (std::size_t i = 0; i < table.size() && table[i] != 0 && i + glyphBytes < table.size(); i += glyphBytes + 1) {
    std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(i + 1), glyphBytes,
                font.begin() + static_cast<std::ptrdiff_t>(table[i] * glyphBytes));
  }
}

}  // namespace

void buildScreenFont(std::span<const std::uint8_t> codeBytes, std::array<std::uint8_t, fontBytes>& font) {
  const auto rom = romFontTable(RomFontTable::Font8x16);
  std::copy_n(rom.begin(), std::min<std::size_t>(rom.size(), fontBytes), font.begin());
  applyAlternateTable(romFontTable(RomFontTable::Alternate9Dot), font);
  RangeWriter out(font);
  for (std::size_t i = 0; i < codeBytes.size(); ++i) {
    const std::uint8_t code = codeBytes[i];
    const bool takesOperand = code >= 0x90 && code <= 0x9F;
    // A code whose operand lies beyond the bytes read stores nothing.
    if (takesOperand && i + 1 == codeBytes.size()) break;
    // 0x50 to 0x5F store 2 to 17 zero bytes without an operand: 0x53 stores five.
    if (code >= 0x50 && code <= 0x5F) {
      for (unsigned n = 0; n < (code & 0x0FU) + 2U; ++n) out.put(0);
    } else if (code == 0x9F) {
      out.put(codeBytes[++i]);
    } else if (takesOperand) {
      const std::uint8_t byte = codeBytes[++i];
      // 0x90 to 0x9E repeat the operand 3 to 17 times: 0x93 0xFF stores six 0xFF bytes.
      for (unsigned n = 0; n < (code & 0x0FU) + 3U; ++n) out.put(byte);
    } else {
      out.put(code);
    }
  }
}

void loadScreenFont(FileSystem& files, FileHandle bookHandle, VideoHardware& video, BookData& book) {
  std::array<std::uint8_t, sizeFieldBytes> countBytes{};
  const std::size_t countRead = readExact(files, bookHandle, countBytes).value_or(0);
  // A failed or partial read of the count becomes 0, which leaves the BIOS glyphs alone on screen.
  // The codes read next overwrite the start of the stream buffer.
  const std::size_t count = countRead == countBytes.size() ? readLe16(countBytes.data()) : 0;
  const std::span<std::uint8_t> codeBytes = streamBufferBytes(book).first(count);
  const std::size_t read = readExact(files, bookHandle, codeBytes).value_or(0);
  buildScreenFont(codeBytes.first(read), book.font);
  reloadScreenFont(video, book);
}

void reloadScreenFont(VideoHardware& video, const BookData& book) {
  loadUserFont(video, book.font);
  hideCursor(video);
}

}  // namespace txr
