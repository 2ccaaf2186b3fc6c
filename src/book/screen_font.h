// The reader's screen font: the BIOS 8 x 16 table with the book's own glyphs for the codes of
// the font range list, decoded from the run-length code of the book file.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "book/book_data.h"
#include "platform/file_system.h"
#include "platform/video_hardware.h"

namespace txr {

struct FontRange {
  std::uint8_t firstCode;
  std::uint8_t lastCode;  // included
};

inline constexpr std::array<FontRange, 18> fontRangeList{{
    {0, 9}, {15, 48}, {58, 59}, {61, 61}, {63, 64}, {91, 93}, {124, 124}, {128, 139}, {145, 145},
    {147, 147}, {157, 157}, {162, 162}, {169, 170}, {179, 179}, {186, 188}, {192, 193}, {195, 202}, {204, 207},
}};
inline constexpr std::uint32_t fontRangeGlyphBytes = 1424;

// Starts from the BIOS tables and lays the decoded glyph bytes over the ranges in order;
// bytes beyond the last range are dropped.
void buildScreenFont(std::span<const std::uint8_t> codeBytes, std::array<std::uint8_t, fontBytes>& font);
// Reads the font section from the book file into the stream buffer (its reads unchecked),
// builds the font, loads it and hides the cursor.
void loadScreenFont(FileSystem& files, FileHandle bookHandle, VideoHardware& video, BookData& book);
// Loads the kept font into the VGA and hides the cursor.
void reloadScreenFont(VideoHardware& video, const BookData& book);

}  // namespace txr
