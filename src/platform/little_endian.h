// Little-endian 16- and 32-bit integers in byte buffers, the one byte order of the book files
// and the configuration file. Header-only; the caller sees to it that the bytes are there.
#pragma once

#include <cstdint>
#include <vector>

namespace txr {

inline std::uint16_t readLe16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t readLe32(const std::uint8_t* bytes) {
  return std::uint32_t{readLe16(bytes)} | std::uint32_t{readLe16(bytes + 2)} << 16;
}

inline void writeLe16(std::uint8_t* bytes, std::uint16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void writeLe32(std::uint8_t* bytes, std::uint32_t value) {
  writeLe16(bytes, static_cast<std::uint16_t>(value));
  writeLe16(bytes + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void appendLe16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.resize(out.size() + 2);
  writeLe16(out.data() + out.size() - 2, value);
}

inline void appendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.resize(out.size() + 4);
  writeLe32(out.data() + out.size() - 4, value);
}

}  // namespace txr
