// The picture's plane rows are copied into the four planes through the map mask, centred in
// steps of eight pixels, while the screen is switched off.
#include "commands/picture_command.h"

#include <array>

#include "book/screen_font.h"
#include "commands/help_page.h"
#include "commands/input.h"
#include "commands/position_memory.h"
#include "core/reader.h"
#include "layout/checkpoint_seek.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

// Draws the book's title picture in graphics mode, then puts the text display back. pictureCommand
// remembers the reading position and calls showPicture, which has copyPlanes fill the planes and
// waits for one event; the command then restarts the help page and the layout.
constexpr unsigned planeRowBytes = 80;
constexpr unsigned screenPixelRows = 480;

void copyPlanes(VideoHardware& video, const TitlePicture& picture) {
  // The halving comes before the multiplication, so the offset falls on a whole row: a height of
  // 350 gives 129 / 2 = 64 rows, or 5120 bytes.
  const unsigned top = (screenPixelRows - 1 - picture.height) / 2 * planeRowBytes;
  const unsigned left = (planeRowBytes - picture.bytesPerRow) / 2;
  for (unsigned plane = 0; plane < 4; ++plane) {
    video.mapMask = static_cast<std::uint8_t>(1U << plane);
    for (unsigned row = 0; row < picture.height; ++row) {
      // The source holds four plane rows for each pixel row: at 40 bytes per row, row 2 of plane 1
      // begins at 9 * 40 = 360.
      const unsigned source = (row * 4 + plane) * picture.bytesPerRow;
      const unsigned target = top + left + row * planeRowBytes;
      for (unsigned byte = 0; byte < picture.bytesPerRow; ++byte) {
        if (source + byte < picture.planes.size() && target + byte < planeBytes) {
          video.planes[plane][target + byte] = picture.planes[source + byte];
        }
      }
    }
  }
  video.mapMask = 0x0F;
}

}  // namespace

void showPicture(Reader& reader) {
  VideoHardware& video = reader.platform.video;
  video.loadDefaultPaletteOnModeSet = true;
  std::array<DacColour, 16> saved{};
  // The colours must be read before the mode change, which loads the default palette over them.
  readDacBlock(video, 0, saved);
  setVideoMode(video, VideoMode::Graphics640x480);
  for (std::uint8_t i = 0; i < 16; ++i) {
    const auto grey = static_cast<std::uint8_t>(4 * i);
    setDacRegister(video, i, DacColour{grey, grey, grey});
  }
  setIdentityPalette(video);
  video.screenOff = true;
  copyPlanes(video, reader.book.picture);
  video.screenOff = false;
  waitEvent(reader);
  if (inputEnded(reader)) return;
  setVideoMode(video, VideoMode::Text80x25);
  reloadScreenFont(video, reader.book);
  setIdentityPalette(video);
  // The saved colours go back last, since setting text mode loads the defaults again.
  setDacBlock(video, 0, saved);
}

CommandOutcome pictureCommand(Reader& reader, KeyEvent) {
  if (!reader.book.picture.present) {
    beep(reader);
    return CommandOutcome::stay();
  }
  rememberPosition(reader);
  showPicture(reader);
  if (inputEnded(reader)) return CommandOutcome::inputEnded();
  reader.commands.titleStage = 2;
  beginHelpPage(reader);
  seekCheckpoint(reader, 0, true);
  reader.layout.screen.rowsOnScreen = 0;
  return CommandOutcome::resume();
}

}  // namespace txr
