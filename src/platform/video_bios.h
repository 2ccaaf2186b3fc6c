// The video BIOS services the reader calls, acting on the emulated VGA: mode set, display
// pages, cursor, palette and DAC, font tables and the teletype output DOS uses for its console.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/video_hardware.h"

namespace txr {

// Font tables the BIOS hands out (function 11h, sub-function 30h).
enum class RomFontTable : std::uint8_t { Font8x16 = 6, Alternate9Dot = 7 };

void setVideoMode(VideoHardware& video, VideoMode mode);
// Stores one cell, character and attribute, into `cellCount` cells from byte `offset` of text
// memory, those that fit before its end.
void fillTextCells(VideoHardware& video, std::uint32_t offset, std::uint32_t cellCount, std::uint8_t character,
                   std::uint8_t attribute);
void selectDisplayPage(VideoHardware& video, std::uint8_t page);
// Byte offset of a display page in text memory (state table offset 09h once it is active).
std::uint32_t displayPageOffset(std::uint8_t page);

void setCursorShape(VideoHardware& video, std::uint8_t startLine, std::uint8_t endLine);
void hideCursor(VideoHardware& video);
void setCursorPosition(VideoHardware& video, std::uint8_t page, std::uint8_t row, std::uint8_t column);

void setDacRegister(VideoHardware& video, std::uint8_t index, DacColour colour);
void setDacBlock(VideoHardware& video, std::uint8_t first, std::span<const DacColour> colours);
void readDacBlock(const VideoHardware& video, std::uint8_t first, std::span<DacColour> colours);
void setIdentityPalette(VideoHardware& video);  // palette registers i := i, border 0

std::span<const std::uint8_t> romFontTable(RomFontTable table);
void loadUserFont(VideoHardware& video, std::span<const std::uint8_t, fontBytes> glyphs);

// DOS console output: characters at the active page's cursor, with CR, LF and scrolling.
void teletypeWrite(VideoHardware& video, std::string_view text);

}  // namespace txr
