// The notice goes straight into page 0 as character bytes, so the cells keep the mode's
// attribute except the blinking and the green ones.
#include "startup/exit_path.h"

#include "commands/input.h"
#include "core/command_outcome.h"
#include "core/reader.h"
#include "layout/screen_model.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

// Ends reading on a standard text screen: it sets the 80x25 mode, writes the closing notice into
// text memory and holds it until the keyboard falls quiet. The helpers divide each cell between
// them, one writing character bytes and the other attribute bytes, so both must run after the mode
// set. The exit code only decides whether the reading colours survive it.
constexpr std::uint16_t holdTicks = 42;

void writeNoticeLine(VideoHardware& video, unsigned row, unsigned column, std::span<const std::uint8_t> text) {
  for (std::size_t i = 0; i < text.size() && column + i < screenColumns; ++i) {
    video.textMemory[row * rowBytes + (column + i) * 2] = text[i];
  }
}

void setAttributes(VideoHardware& video, unsigned row, unsigned column, unsigned count, std::uint8_t attribute) {
  for (unsigned i = 0; i < count && column + i < screenColumns; ++i) {
    video.textMemory[row * rowBytes + (column + i) * 2 + 1] = attribute;
  }
}

}  // namespace

void runExitPath(Reader& reader, std::uint8_t exitCode) {
  VideoHardware& video = reader.platform.video;
  const bool keepColours = exitCode == exitKeepingColours;
  if (keepColours) {
    // Both colours must be read before the mode set reloads the default palette; they return as
    // registers 0 and 7, which plain attribute 0x07 uses.
    const DacColour background = video.dac[7];
    const DacColour text = video.dac[9];
    video.loadDefaultPaletteOnModeSet = true;
    setVideoMode(video, VideoMode::Text80x25);
    setDacRegister(video, 0, background);
    setDacRegister(video, 7, text);
    video.loadDefaultPaletteOnModeSet = false;
  } else {
    video.loadDefaultPaletteOnModeSet = true;
    setVideoMode(video, VideoMode::Text80x25);
  }
  for (int i = 0; i < 6; ++i) reader.platform.console.write("\n\r");
  const Edition& edition = reader.edition;
  writeNoticeLine(video, 1, 6, edition.noticeLine1);
  writeNoticeLine(video, 3, 2, edition.noticeLine2);
  writeNoticeLine(video, 5, 26, edition.noticeLine3);
  setAttributes(video, 1, 44, 9, 0x8E);
  setAttributes(video, 5, 26, 48, 0x0A);
  reader.platform.mouse.removeCallback();
  reader.platform.display.returnToShell(keepColours);
  delayTicks(reader, holdTicks);
  // A key pressed during the hold is discarded and starts another one, so the loop ends after a
  // hold without keys.
  while (reader.platform.keyboard.keyWaiting()) {
    flushKeys(reader);
    delayTicks(reader, holdTicks);
  }
}

}  // namespace txr
