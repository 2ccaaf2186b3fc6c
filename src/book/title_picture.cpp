// Decoding the title picture's packed codes into four bit planes, row after row.
#include "book/title_picture.h"


namespace txr {
namespace {

// Most significant bit first; bits past the packed bytes read as 0.
class PictureBitReader {
 public:
  explicit PictureBitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Takes `count` bits, each shifted in below the earlier ones, so the first bit read ends up
  // highest in the result.
  unsigned take(unsigned count) {
    unsigned value = 0;
    for (unsigned i = 0; i < count; ++i) {
      const std::size_t byte = position_ / 8;
      const unsigned bit = byte < bytes_.size() ? (bytes_[byte] >> (7 - position_ % 8)) & 1U : 0U;
      value = value << 1 | bit;
      ++position_;
    }
    return value;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Turns the bit stream into one 4-bit colour per call. The colour and any unfinished run carry
// over row ends, since nothing here knows the picture's width. The header is held by reference and
// must outlive the decoder.
class PixelDecoder {
 public:
  PixelDecoder(const PictureHeader& header, std::span<const std::uint8_t> packed) : header_(header), bits_(packed) {}
  std::uint8_t next() {
    // A run length counts the pixel that read it. With 3, that call returns a pixel and this line
    // returns two more, then the count reaches 0 and a new code is read. Lengths 0 and 1 both give
    // one pixel.
    if (runCount_ > 0 && --runCount_ > 0) return colour_;
    const unsigned code = readCode();
    const std::uint8_t value = header_.codeValues[code];
    if ((header_.runMask >> code & 1U) != 0) {
      runCount_ = value;
    } else {
      // Values that are not run lengths are steps added to the last colour, modulo 16: colour 14
      // and value 5 give 3.
      colour_ = static_cast<std::uint8_t>((colour_ + value) & 0x0F);
    }
    return colour_;
  }

 private:
  // Short codes take 2 bits (0 to 2), middle ones 5 (3 to 9), long ones 9 (10 to 25), so the
  // result always indexes `codeValues`. Bits 11 111 10 01 give 4 * 2 + 1 + 10 = 19.
  unsigned readCode() {
    const unsigned c = bits_.take(2);
    if (c < 3) return c;
    const unsigned e = bits_.take(3);
    if (e < 7) return e + 3;
    const unsigned a = bits_.take(2);
    return 4 * a + bits_.take(2) + 10;
  }

  const PictureHeader& header_;
  PictureBitReader bits_;
  std::uint8_t colour_ = 0;
  unsigned runCount_ = 0;
};

}  // namespace

std::uint16_t pictureBytesPerRow(std::uint16_t width) { return static_cast<std::uint16_t>((width + 7) / 8); }

std::uint32_t picturePlanesBytes(std::uint16_t width, std::uint16_t height) {
  return 4U * pictureBytesPerRow(width) * height;
}

// A height of 0 passes, and `decodePicture` then reports a picture without rows.
bool pictureHeaderValid(const PictureHeader& header) {
  if (header.width == 0 || header.width > pictureMaxWidth || header.height > pictureMaxHeight) return false;
  return picturePlanesBytes(header.width, header.height) <= picturePlanesCapacity;
}

bool decodePicture(const PictureHeader& header, std::span<const std::uint8_t> packed, TitlePicture& picture) {
  picture.present = false;
  if (!pictureHeaderValid(header)) return false;
  picture.width = header.width;
  picture.height = header.height;
  picture.bytesPerRow = pictureBytesPerRow(header.width);
  PixelDecoder pixels(header, packed);
  // A width of 13 has 2 bytes per row, and the second holds 5 pixels; its low 3 bits stay 0.
  const unsigned lastColumnPixels = header.width % 8 == 0 ? 8 : header.width % 8;
  for (std::uint32_t row = 0; row < header.height; ++row) {
    // The four planes are interleaved by row: at 80 bytes per row, row 2 starts at 640 and its
    // plane 1 at 720.
    const std::uint32_t rowStart = row * 4U * picture.bytesPerRow;
    for (std::uint32_t column = 0; column < picture.bytesPerRow; ++column) {
      const unsigned count = column + 1 == picture.bytesPerRow ? lastColumnPixels : 8;
      std::array<std::uint8_t, 4> columnBytes{};
      for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t colour = pixels.next();
        for (unsigned p = 0; p < 4; ++p) {
          // Bit p of the colour goes to plane p, with the leftmost pixel in the top bit. Colour 5
          // at i = 2 sets 0x20 in planes 0 and 2.
          if ((colour >> p & 1U) != 0) columnBytes[p] = static_cast<std::uint8_t>(columnBytes[p] | 0x80U >> i);
        }
      }
      for (unsigned p = 0; p < 4; ++p) picture.planes[rowStart + p * picture.bytesPerRow + column] = columnBytes[p];
    }
  }
  picture.present = true;
  return true;
}

}  // namespace txr
