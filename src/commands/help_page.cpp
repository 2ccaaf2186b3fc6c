// The margins in force are kept in start-up's saved margins while the page is composed.
#include "commands/help_page.h"

#include <string_view>
#include <utility>

#include "core/reader.h"
#include "layout/line_composer.h"
#include "layout/screen_model.h"

namespace txr {

// Switches margins and draw page for the help page; endHelpPage undoes both. The calls must pair
// up: a second begin would save the zero margins over the real ones.
void beginHelpPage(Reader& reader) {
  reader.startup.savedLeftMargin = reader.settings.leftMargin;
  reader.startup.savedRightMargin = reader.settings.rightMargin;
  reader.settings.leftMargin = 0;
  reader.settings.rightMargin = 0;
  setTextGeometry(reader);
  std::swap(reader.layout.screen.drawPage, reader.layout.screen.otherPage);
}

void endHelpPage(Reader& reader) {
  // Left at 2, the stage would send runCommand back into returnFromPicture at the next complete
  // screen.
  reader.commands.titleStage = 0;
  auto& memory = reader.platform.video.textMemory;
  const std::string_view version = versionText;
  const std::uint32_t rowStart = reader.layout.screen.drawPage + 24 * rowBytes;
  // Runs before the swap, while drawPage is still the help page. Cells are two bytes, so column 69
  // is byte 138; attributes stay untouched.
  for (std::size_t i = 0; i < version.size(); ++i) {
    memory[rowStart + (69 + i) * 2] = static_cast<std::uint8_t>(version[i]);
  }
  std::swap(reader.layout.screen.drawPage, reader.layout.screen.otherPage);
  reader.settings.leftMargin = reader.startup.savedLeftMargin;
  reader.settings.rightMargin = reader.startup.savedRightMargin;
  setTextGeometry(reader);
}

}  // namespace txr
