// A book too long for the format as volumes: its chapters shared out into books of about the
// same length, each with the same help page and an edition that says which volume it is.
#pragma once

#include <vector>

#include "press/source/book_source.h"

namespace txr::press {

// Nothing when the source has fewer chapters than `count`.
std::vector<ParsedSource> splitIntoVolumes(const ParsedSource& source, unsigned count);

// The edition texts of volume `number` (1-based) of `count`: the title ends in "number/count",
// the closing notice's last line names the volume.
EditionTexts volumeEdition(const EditionTexts& book, unsigned number, unsigned count);

}  // namespace txr::press
