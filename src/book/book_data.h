// What the loader fills from the three book files and everyone else only reads: the word
// classes, the word table, the checkpoints, the token stream, the font and the title picture.
// The array sizes are the format's capacities.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video_hardware.h"

namespace txr {

inline constexpr unsigned wordClassCount = 7;
inline constexpr unsigned checkpointCount = 35;
inline constexpr std::uint32_t wordEndCapacity = 14284;
inline constexpr std::uint32_t wordTextPoolCapacity = 104512;
inline constexpr std::uint32_t streamBufferCapacity = 156784;
inline constexpr std::uint32_t picturePlanesCapacity = 32480;
inline constexpr std::uint32_t streamWindowWords = 4000;  // 16,000 bytes

struct CheckpointRecord {
  std::uint32_t streamByte = 0;  // stream word index * 4 + byte in consumption order
  std::uint8_t bitsLeft = 8;     // bits of that byte not yet consumed, 1..8
  std::uint16_t onceCounterStart = 0;
};

struct CheckpointTable {
  std::array<CheckpointRecord, checkpointCount> records{};
  // Entries 0..34: token number at each checkpoint; entry 35: the end of the book.
  std::array<std::uint32_t, checkpointCount + 1> tokens{};
};

struct WordTable {
  // Entry w is where word w ends in the pool; entry 0 is 0; words are numbered from 1.
  std::array<std::uint32_t, wordEndCapacity> wordEnd{};
  std::uint32_t wordEndCount = 0;  // W: number of words + 1
  std::array<std::uint8_t, wordTextPoolCapacity> pool{};
};

struct TitlePicture {
  bool present = false;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t bytesPerRow = 0;
  // Row after row, each row four plane rows of bytesPerRow bytes, plane 0 first.
  std::array<std::uint8_t, picturePlanesCapacity> planes{};
};

struct BookData {
  // Entries 0..6: first word number of each class; entry 7: W, the end of class 6.
  std::array<std::uint32_t, wordClassCount + 1> classBase{};
  WordTable words;
  CheckpointTable checkpoints;
  // The stream file as 32-bit words in host order; also the loader's scratch space.
  std::array<std::uint32_t, streamBufferCapacity / 4> stream{};
  std::uint32_t streamWordCount = 0;
  TitlePicture picture;
  std::array<std::uint8_t, fontBytes> font{};
};

}  // namespace txr
