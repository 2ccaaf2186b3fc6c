// The container is laid out by hand (local headers, the central directory, its end record)
// and only the deflating is left to zlib: a writer this small costs far less per archive than
// a general one, which matters to the fuzz target that wraps every input in an EPUB.
#include "press/epub/zip_writer.h"

#include <zlib.h>

#include <limits>
#include <optional>

namespace txr::press {
namespace {

// Every entry is dated 1 January 2000 at midnight (a DOS date), so the same entries give the
// same bytes.
constexpr std::uint16_t entryDate = (2000 - 1980) << 9 | 1 << 5 | 1;
constexpr std::uint16_t entryTime = 0;
constexpr std::uint16_t versionNeeded = 20;
constexpr std::uint16_t utf8Names = 1 << 11;
constexpr std::uint16_t storedMethod = 0;
constexpr std::uint16_t deflatedMethod = 8;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

std::optional<std::string> deflated(const std::string& bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (!done) return std::nullopt;
  return out;
}

// The fields a local header and its central directory record share, from the version needed
// to the name's length.
void putEntryFields(std::vector<std::uint8_t>& out, std::uint16_t method, std::uint32_t crc, std::size_t packedSize,
                    std::size_t size, std::size_t nameSize) {
  put16(out, versionNeeded);
  put16(out, utf8Names);
  put16(out, method);
  put16(out, entryTime);
  put16(out, entryDate);
  put32(out, crc);
  put32(out, static_cast<std::uint32_t>(packedSize));
  put32(out, static_cast<std::uint32_t>(size));
  put16(out, static_cast<std::uint32_t>(nameSize));
  put16(out, 0);  // no extra field
}

}  // namespace

std::vector<std::uint8_t> zipArchive(const std::vector<ZipEntry>& entries) {
  constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();
  if (entries.size() > std::numeric_limits<std::uint16_t>::max()) return {};
  std::size_t names = 0;
  std::size_t bytes = 0;
  for (const ZipEntry& entry : entries) {
    names += entry.name.size();
    bytes += entry.bytes.size();
  }
  std::vector<std::uint8_t> out;
  out.reserve(bytes + 2 * names + 76 * entries.size() + 22);  // room for every entry stored
  std::vector<std::uint8_t> directory;
  directory.reserve(names + 46 * entries.size());
  for (const ZipEntry& entry : entries) {
    if (entry.name.empty() || entry.name.size() > std::numeric_limits<std::uint16_t>::max() || entry.bytes.size() >= limit) return {};
    std::optional<std::string> packed;
    if (!entry.stored && !(packed = deflated(entry.bytes))) return {};
    const std::string& data = packed ? *packed : entry.bytes;
    const std::uint16_t method = packed ? deflatedMethod : storedMethod;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()), static_cast<uInt>(entry.bytes.size())));
    if (out.size() + data.size() + entry.name.size() + 30 >= limit) return {};
    const auto offset = static_cast<std::uint32_t>(out.size());

    put32(out, 0x04034b50);
    putEntryFields(out, method, crc, data.size(), entry.bytes.size(), entry.name.size());
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    out.insert(out.end(), data.begin(), data.end());

    put32(directory, 0x02014b50);
    put16(directory, versionNeeded);  // made by
    putEntryFields(directory, method, crc, data.size(), entry.bytes.size(), entry.name.size());
    put16(directory, 0);  // comment length
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    directory.insert(directory.end(), entry.name.begin(), entry.name.end());
  }
  if (out.size() + directory.size() >= limit) return {};
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  put32(out, 0x06054b50);
  put16(out, 0);  // this disk
  put16(out, 0);  // the directory's disk
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directoryOffset);
  put16(out, 0);  // comment length
  return out;
}

}  // namespace txr::press
