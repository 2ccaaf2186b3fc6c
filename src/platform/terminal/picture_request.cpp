// A request is a little-endian header of 16-bit numbers and single bytes, then the pixels
// row after row.
#include "platform/terminal/picture_request.h"

#include "platform/little_endian.h"

namespace txr {
namespace {

// Turns a picture request into one block of bytes and back. Encoder and decoder each walk the
// fields by hand in the same order, so a field added, moved or widened in one has to change in the
// other and in the header size too. Decoding gives a request only when the leading mark, the exact
// length and the checked fields all agree.
constexpr std::uint32_t requestMagic = 0x50524554;  // "TERP"
// The mark, the image size, three single bytes, four placement numbers and the cell size: 23
// bytes, so a full 640 x 480 screen makes 307223, within pictureRequestLimit.
constexpr std::size_t headerBytes = 4 + 2 * 2 + 3 + 4 * 2 + 2 * 2;

}  // namespace

std::vector<std::uint8_t> encodePictureRequest(const PictureRequest& request) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(headerBytes + request.image.pixels.size());
  appendLe32(bytes, requestMagic);
  appendLe16(bytes, static_cast<std::uint16_t>(request.image.width));
  appendLe16(bytes, static_cast<std::uint16_t>(request.image.height));
  bytes.push_back(static_cast<std::uint8_t>(request.output.protocol));
  bytes.push_back(static_cast<std::uint8_t>(request.output.colours));
  bytes.push_back(static_cast<std::uint8_t>(request.output.symbols));
  for (const unsigned number : {request.placement.column, request.placement.row, request.placement.columns,
                                request.placement.rows, request.cell.width, request.cell.height}) {
    // Each number has to fit 16 bits, as the cast keeps only the low ones.
    appendLe16(bytes, static_cast<std::uint16_t>(number));
  }
  bytes.insert(bytes.end(), request.image.pixels.begin(), request.image.pixels.end());
  return bytes;
}

std::optional<PictureRequest> decodePictureRequest(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < headerBytes || readLe32(bytes.data()) != requestMagic) return std::nullopt;
  PictureRequest request;
  const std::uint8_t* field = bytes.data() + 4;
  // Holds `field` by reference, so that these reads and the single-byte reads between them advance
  // one shared position.
  auto next16 = [&field] {
    const std::uint16_t value = readLe16(field);
    field += 2;
    return value;
  };
  request.image.width = next16();
  request.image.height = next16();
  const std::uint8_t protocol = *field++;
  const std::uint8_t colours = *field++;
  const std::uint8_t symbols = *field++;
  // Checked before the casts to the enumerations; an enumerator numbered above one of these has to
  // take its place here, or requests that use it are refused.
  if (protocol > static_cast<std::uint8_t>(PictureProtocol::Iterm2) ||
      colours > static_cast<std::uint8_t>(ColourDepth::TrueColour) ||
      symbols > static_cast<std::uint8_t>(SymbolSet::ConsoleBlocks)) {
    return std::nullopt;
  }
  request.output = PictureOutput{static_cast<PictureProtocol>(protocol), static_cast<ColourDepth>(colours),
                                 static_cast<SymbolSet>(symbols)};
  request.placement.column = next16();
  request.placement.row = next16();
  request.placement.columns = next16();
  request.placement.rows = next16();
  request.cell.width = next16();
  request.cell.height = next16();
  const std::size_t pixels = std::size_t{request.image.width} * request.image.height;
  // The length must match exactly: a 2 x 3 image needs 23 + 6 = 29 bytes.
  if (request.image.width > graphicsScreenWidth || request.image.height > graphicsScreenHeight ||
      bytes.size() != headerBytes + pixels || request.placement.columns == 0 || request.placement.rows == 0 ||
      request.cell.width == 0 || request.cell.height == 0) {
    return std::nullopt;
  }
  request.image.pixels.assign(bytes.begin() + headerBytes, bytes.end());
  return request;
}

}  // namespace txr
