// Greys are scaled from the file's range to 0..15 with rounding; colour PNGs and JPEGs are
// read as their luminance.
#include "press/picture/picture_file.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "book/title_picture.h"
#include "press/picture/grey_image.h"

namespace txr::press {
namespace {

// Turns image files into pictures of 16 greys, and such pictures back into PGM. readPicture loads
// a file and hands its bytes to readPictureBytes, which sends PNG and JPEG signatures to readImage
// and everything else to readPgm. Both readers hold the dimensions to pictureSizeFault before they
// narrow them to 16 bits, and pass their samples through reduceGrey. A failure returns nothing and
// leaves its reason in `error`.
std::uint8_t reduceGrey(unsigned value, unsigned maxValue) {
  // Adding half of maxValue rounds to the nearest grey: 128 of 255 gives (1920 + 127) / 255 = 8.
  // maxValue must not be 0, and a value no greater than it gives at most 15.
  return static_cast<std::uint8_t>((value * 15 + maxValue / 2) / maxValue);
}

// A cursor over the bytes of a PGM, which it refers to and does not own. `at` is the next unread
// byte, and readPgm also moves it directly for binary samples.
struct PgmScanner {
  const std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;
  void skipSpace() {
    while (at < bytes.size()) {
      // A comment runs to the end of its line; the newline itself is then skipped as a blank.
      if (bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      } else if (std::isspace(bytes[at])) {
        ++at;
      } else {
        break;
      }
    }
  }
  std::optional<unsigned> number() {
    skipSpace();
    unsigned value = 0;
    std::size_t digits = 0;
    // Nine digits at most keep the value below 1,000,000,000, so it cannot overflow 32 bits.
    while (at < bytes.size() && std::isdigit(bytes[at]) && digits < 9) {
      value = value * 10 + (bytes[at++] - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }
};

// A PNG or JPEG: decoded to greys, then held to the picture's limits.
std::optional<PictureImage> readImage(const std::vector<std::uint8_t>& bytes, std::string& error) {
  const std::optional<GreyImage> grey = decodeGreyImage(bytes, maxDecodedPixels, error);
  if (!grey) return std::nullopt;
  // Nothing is scaled down here: an image 700 pixels wide is decoded and then refused.
  if (std::string fault = pictureSizeFault(grey->width, grey->height); !fault.empty()) {
    error = fault;
    return std::nullopt;
  }
  PictureImage picture{static_cast<std::uint16_t>(grey->width), static_cast<std::uint16_t>(grey->height), {}};
  picture.pixels.reserve(grey->pixels.size());
  for (std::uint8_t value : grey->pixels) picture.pixels.push_back(reduceGrey(value, 255));
  return picture;
}

}  // namespace

std::string pictureSizeFault(unsigned width, unsigned height) {
  if (width == 0 || height == 0) return "the picture is empty";
  if (width > maxPictureWidth) return "the picture is " + std::to_string(width) + " pixels wide; at most 640 fit";
  if (height > maxPictureHeight) return "the picture is " + std::to_string(height) + " rows high; at most 479 fit";
  // The casts to 16 bits lose nothing, because wider and taller pictures have been refused above.
  const std::uint32_t planes = picturePlanesBytes(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
  if (planes > picturePlanesCapacity) {
    return "picture planes bytes: limit " + std::to_string(picturePlanesCapacity) + ", amount " + std::to_string(planes);
  }
  return {};
}

std::optional<PictureImage> readPgm(const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '2')) {
    error = "not a PNG, JPEG or PGM picture";
    return std::nullopt;
  }
  const bool plain = bytes[1] == '2';
  PgmScanner scan{bytes, 2};
  const auto width = scan.number();
  const auto height = scan.number();
  const auto maxValue = scan.number();
  // A maximum of 0 would make reduceGrey divide by zero, and one above 65535 would not fit the two
  // bytes of a binary sample.
  if (!width || !height || !maxValue || *maxValue == 0 || *maxValue > 65535) {
    error = "a malformed PGM header";
    return std::nullopt;
  }
  // Checked before the reserve, so a header cannot ask for more than 640 x 479 pixels.
  if (std::string fault = pictureSizeFault(*width, *height); !fault.empty()) {
    error = fault;
    return std::nullopt;
  }
  PictureImage picture{static_cast<std::uint16_t>(*width), static_cast<std::uint16_t>(*height), {}};
  const std::size_t count = static_cast<std::size_t>(*width) * *height;
  picture.pixels.reserve(count);
  // Just one byte is skipped, since a pixel byte may itself have the value of a blank.
  if (!plain) ++scan.at;  // the single blank after the header
  const unsigned sampleBytes = *maxValue > 255 ? 2 : 1;
  for (std::size_t i = 0; i < count; ++i) {
    unsigned value = 0;
    if (plain) {
      const auto sample = scan.number();
      if (!sample) {
        error = "the PGM ends before its last pixel";
        return std::nullopt;
      }
      value = *sample;
    } else {
      if (scan.at + sampleBytes > bytes.size()) {
        error = "the PGM ends before its last pixel";
        return std::nullopt;
      }
      // Two-byte samples have the high byte first: 1 and 44 make 300, which with a maximum of 1000
      // becomes grey (4500 + 500) / 1000 = 5.
      value = sampleBytes == 2 ? (bytes[scan.at] << 8 | bytes[scan.at + 1]) : bytes[scan.at];
      scan.at += sampleBytes;
    }
    // Keeps reduceGrey's result within 15.
    if (value > *maxValue) {
      error = "a PGM pixel above the file's maximum value";
      return std::nullopt;
    }
    picture.pixels.push_back(reduceGrey(value, *maxValue));
  }
  return picture;
}

std::optional<PictureImage> readPicture(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open the picture " + path;
    return std::nullopt;
  }
  // An empty file gives no bytes and is refused by readPgm's signature check.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return readPictureBytes(bytes, error);
}

std::optional<PictureImage> readPictureBytes(const std::vector<std::uint8_t>& bytes, std::string& error) {
  return isPngImage(bytes) || isJpegImage(bytes) ? readImage(bytes, error) : readPgm(bytes, error);
}

std::vector<std::uint8_t> writePgm(const PictureImage& image) {
  // With 15 as the maximum the greys are stored as they are, and readPgm gives them back
  // unchanged: 9 becomes (135 + 7) / 15 = 9.
  const std::string header = "P5\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n15\n";
  std::vector<std::uint8_t> out(header.begin(), header.end());
  out.insert(out.end(), image.pixels.begin(), image.pixels.end());
  return out;
}

}  // namespace txr::press
