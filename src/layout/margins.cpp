// Margins beyond the widest allowed are held at the limit, so the text is never narrower
// than 42 cells.
#include "layout/margins.h"

#include <algorithm>

#include "core/reader.h"
#include "layout/line_composer.h"
#include "layout/screen_model.h"

namespace txr {

void applyMargins(Reader& reader, std::uint8_t left, std::uint8_t right) {
  reader.settings.leftMargin = std::min<std::uint8_t>(left, maxMargin);
  reader.settings.rightMargin = std::min<std::uint8_t>(right, maxMargin);
  setTextGeometry(reader);
  clearScrollArea(reader, blankCell);
}

}  // namespace txr
