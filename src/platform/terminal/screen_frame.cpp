// Text mode reads cells from the CRT controller's start address; graphics mode averages the
// planes' pixels under each half cell.
#include "platform/terminal/screen_frame.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/character_set.h"
#include "platform/screen_text.h"

namespace txr {
namespace {

constexpr unsigned pictureWidth = 640;
constexpr unsigned pictureHeight = 480;
constexpr char32_t upperHalfBlock = U'\u2580';

Rgb dacColourOfIndex(const VideoHardware& video, unsigned index) {
  return rgbOfDac(video.dac[video.paletteRegisters[index & 15] & 63]);
}

FrameCursor cursorOf(const VideoHardware& video, unsigned top, unsigned left) {
  FrameCursor cursor;
  const std::optional<ShownCursor> shown = displayedCursor(video);
  if (!shown) return cursor;
  cursor.visible = true;
  cursor.row = top + shown->row;
  cursor.column = left + shown->column;
  cursor.style = shown->look == CursorLook::Block ? CursorStyle::Block : CursorStyle::Underline;
  return cursor;
}

void composeText(const VideoHardware& video, unsigned top, unsigned left, Frame& frame) {
  // The colours once per frame rather than twice per cell.
  const AttributeColours colours = attributeColours(video);
  for (unsigned row = 0; row < displayRows; ++row) {
    for (unsigned column = 0; column < displayColumns; ++column) {
      const std::uint16_t cell = displayedCell(video, row, column);
      frame.at(top + row, left + column) =
          cellOfCharacter(colours, static_cast<std::uint8_t>(cell & 0xFF), static_cast<std::uint8_t>(cell >> 8));
    }
  }
  frame.cursor = cursorOf(video, top, left);
}

// The span of source pixels [first, last) that target pixel `index` of `count` covers;
// never empty, so a picture larger than the source repeats pixels.
struct Span {
  unsigned first;
  unsigned last;
};

Span sourceSpan(unsigned index, unsigned count, unsigned sourceCount) {
  const unsigned first = index * sourceCount / count;
  const unsigned last = std::max((index + 1) * sourceCount / count, first + 1);
  return Span{first, std::min(last, sourceCount)};
}

// Each picture pixel's brightness through palette and DAC, averaged over a block of pixels.
class PictureSampler {
 public:
  explicit PictureSampler(const VideoHardware& video) : video_(video) {
    for (unsigned index = 0; index < 16; ++index) brightness_[index] = luminance(dacColourOfIndex(video, index));
  }

  unsigned averageBrightness(Span columns, Span rows) const {
    unsigned total = 0;
    for (unsigned y = rows.first; y < rows.last; ++y) {
      for (unsigned x = columns.first; x < columns.last; ++x) total += brightness_[colourIndexAt(x, y)];
    }
    return total / ((columns.last - columns.first) * (rows.last - rows.first));
  }

 private:
  unsigned colourIndexAt(unsigned x, unsigned y) const {
    const unsigned byte = y * (pictureWidth / 8) + x / 8;
    const unsigned bit = 7 - x % 8;
    unsigned index = 0;
    for (unsigned plane = 0; plane < 4; ++plane) index |= ((video_.planes[plane][byte] >> bit) & 1U) << plane;
    return index;
  }

  const VideoHardware& video_;
  std::array<unsigned, 16> brightness_{};
};

Rgb greyOfBrightness(unsigned brightness) {
  const auto level = static_cast<std::uint8_t>((brightness * 15 + 127) / 255 * 17);
  return Rgb{level, level, level};
}

void composePicture(const VideoHardware& video, unsigned width, unsigned height, Frame& frame) {
  // Half blocks make pixels about square; the picture keeps its 4:3 shape and is centred.
  const unsigned pixelRows = height * 2;
  unsigned targetWidth = width;
  unsigned targetHeight = width * pictureHeight / pictureWidth;
  if (targetHeight > pixelRows) {
    targetHeight = pixelRows;
    targetWidth = pixelRows * pictureWidth / pictureHeight;
  }
  const unsigned left = (width - targetWidth) / 2;
  const unsigned topPixel = (pixelRows - targetHeight) / 2;
  const PictureSampler sampler(video);
  const Cell black{upperHalfBlock, {}, {}, false, false};
  std::fill(frame.cells.begin(), frame.cells.end(), black);
  for (unsigned row = 0; row < height; ++row) {
    for (unsigned column = left; column < left + targetWidth; ++column) {
      const Span columns = sourceSpan(column - left, targetWidth, pictureWidth);
      Cell& cell = frame.at(row, column);
      for (unsigned half = 0; half < 2; ++half) {
        const unsigned pixelRow = row * 2 + half;
        if (pixelRow < topPixel || pixelRow >= topPixel + targetHeight) continue;
        const Rgb grey = greyOfBrightness(
            sampler.averageBrightness(columns, sourceSpan(pixelRow - topPixel, targetHeight, pictureHeight)));
        (half == 0 ? cell.foreground : cell.background) = grey;
      }
    }
  }
}

}  // namespace

void Frame::reset(unsigned newWidth, unsigned newHeight) {
  width = newWidth;
  height = newHeight;
  cells.assign(static_cast<std::size_t>(newWidth) * newHeight, Cell{});
  cursor = FrameCursor{};
}

AttributeColours attributeColours(const VideoHardware& video) {
  AttributeColours colours{};
  for (unsigned index = 0; index < colours.size(); ++index) colours[index] = dacColourOfIndex(video, index);
  return colours;
}

Cell cellOfCharacter(const AttributeColours& colours, std::uint8_t character, std::uint8_t attribute) {
  return Cell{unicodeOfCode(character), colours[attribute & 0x0F], colours[(attribute >> 4) & 0x07],
              (attribute & 0x80) != 0, false};
}

Cell cellOfCharacter(const VideoHardware& video, std::uint8_t character, std::uint8_t attribute) {
  return cellOfCharacter(attributeColours(video), character, attribute);
}

void composeFrame(const VideoHardware& video, unsigned terminalWidth, unsigned terminalHeight, Frame& frame) {
  frame.reset(terminalWidth, terminalHeight);
  const unsigned top = (terminalHeight - displayRows) / 2;
  const unsigned left = (terminalWidth - displayColumns) / 2;
  if (video.screenOff) {
    const Cell black{U' ', {}, {}, false, false};
    for (unsigned row = 0; row < displayRows; ++row) {
      std::fill_n(frame.cells.begin() + (top + row) * terminalWidth + left, displayColumns, black);
    }
    return;
  }
  if (video.mode == VideoMode::Graphics640x480) {
    composePicture(video, terminalWidth, terminalHeight, frame);
  } else {
    composeText(video, top, left, frame);
  }
}

void takeDisplaySnapshot(const VideoHardware& video, DisplaySnapshot& snapshot) {
  snapshot.mode = video.mode;
  snapshot.screenOff = video.screenOff;
  snapshot.paletteRegisters = video.paletteRegisters;
  snapshot.dac = video.dac;
  snapshot.planes.clear();
  if (video.mode == VideoMode::Graphics640x480) {
    for (const auto& plane : video.planes) snapshot.planes.insert(snapshot.planes.end(), plane.begin(), plane.end());
    return;
  }
  snapshot.cursorStartLine = video.cursorShape.startLine;
  snapshot.cursorEndLine = video.cursorShape.endLine;
  snapshot.cursorLocation = video.cursorLocation;
  snapshot.startAddress = video.startAddress;
  for (unsigned row = 0; row < displayRows; ++row) {
    for (unsigned column = 0; column < displayColumns; ++column) {
      snapshot.cells[row * displayColumns + column] = displayedCell(video, row, column);
    }
  }
}

void composeSizeNotice(unsigned terminalWidth, unsigned terminalHeight, Frame& frame) {
  frame.reset(terminalWidth, terminalHeight);
  if (terminalHeight == 0) return;
  const std::string notice = "The reader needs 80 x 25 cells; this terminal has " + std::to_string(terminalWidth) +
                             " x " + std::to_string(terminalHeight) + ".";
  for (unsigned column = 0; column < terminalWidth && column < notice.size(); ++column) {
    frame.at(0, column).character = static_cast<unsigned char>(notice[column]);
  }
}

}  // namespace txr
