// The help page is the first screen of the running text; reading begins right after it.
#include "startup/hand_over.h"

#include <string_view>
#include <utility>

#include "commands/input.h"
#include "commands/small_commands.h"
#include "core/reader.h"
#include "layout/line_composer.h"
#include "layout/screen_model.h"
#include "platform/bios_keys.h"
#include "platform/video_bios.h"
#include "startup/fixed_colours.h"

namespace txr {

// Has the help page composed off screen, then passes from the title screen to reading.
// beginHelpPage saves the margins, zeroes them and swaps the pages; endHelpPage undoes both, and
// titleHandOver calls it before waiting for the first key. The two belong strictly in pairs, since
// an extra swap sends output to the wrong page and a second save would overwrite the reader's
// margins with zeros.
void beginHelpPage(Reader& reader) {
  reader.startup.savedLeftMargin = reader.settings.leftMargin;
  reader.startup.savedRightMargin = reader.settings.rightMargin;
  reader.settings.leftMargin = 0;
  reader.settings.rightMargin = 0;
  setTextGeometry(reader);
  std::swap(reader.layout.screen.drawPage, reader.layout.screen.otherPage);
}

void endHelpPage(Reader& reader) {
  reader.commands.titleStage = 0;
  auto& memory = reader.platform.video.textMemory;
  const std::string_view version = versionText;
  // The version goes into row 24 of the page still being drawn, so this must precede the swap. Its
  // ten characters fill columns 69 to 78.
  const std::uint32_t rowStart = reader.layout.screen.drawPage + 24 * rowBytes;
  for (std::size_t i = 0; i < version.size(); ++i) {
    memory[rowStart + (69 + i) * 2] = static_cast<std::uint8_t>(version[i]);
  }
  std::swap(reader.layout.screen.drawPage, reader.layout.screen.otherPage);
  reader.settings.leftMargin = reader.startup.savedLeftMargin;
  reader.settings.rightMargin = reader.startup.savedRightMargin;
  setTextGeometry(reader);
}

void titleHandOver(Reader& reader) {
  endHelpPage(reader);
  ScreenState& screen = reader.layout.screen;
  screen.lineStarts[0] = screen.lineStarts[screenRows];
  const KeyEvent first = waitEvent(reader);
  setReadingColours(reader);
  if (first.scanCode == keys::f1.scanCode) showHelp(reader);
  clearScrollArea(reader, blankCell);
  reader.layout.formatState = seekFormatState;
  screen.lineStarts[0].formatState = seekFormatState;
  reader.layout.composer.writePos = reader.layout.composer.textStart;
}

}  // namespace txr
