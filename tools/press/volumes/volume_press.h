// Presses a book whole or as volumes, and says in plain words how far a book that does not fit
// is beyond the format and how many volumes would hold it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "press/pipeline/book_press.h"

namespace txr::press {

struct VolumeRequest {
  unsigned count = 1;          // 1: the book whole
  bool fewestThatFit = false;  // as many as needed, from one up
};

struct PressedVolume {
  ParsedSource source;
  PressedBook book;
};

struct PressedVolumes {
  std::vector<PressedVolume> volumes;      // one for a book pressed whole
  std::optional<SourceError> sourceError;  // a problem at a place in the source
  std::string refusal;                     // why the book, or one of its volumes, does not fit
};

// The most volumes a book is split into: their numbers must fit beside the title.
inline constexpr unsigned maxVolumes = 99;

PressedVolumes pressVolumes(const ParsedSource& source, const std::optional<PictureImage>& picture,
                            VolumeRequest request);

// How many books' worth of the format the source fills: the largest share of one of the
// capacities that grow with the text (words, their letters, the stream), 1.0 when it is full.
double capacityShare(const ParsedSource& source);

}  // namespace txr::press
