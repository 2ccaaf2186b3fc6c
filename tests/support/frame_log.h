// What a headless reader shows at each vertical retrace while the text scrolls by itself: the
// display start, the preset row scan, the clock, and the rows from the display start on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "session/reader_session.h"

namespace txr::testing {

// Row 25 below the display start is the one a preset row scan above 0 brings into view.
inline constexpr unsigned framedRows = 26;

struct ShownFrame {
  std::uint16_t startAddress = 0;  // in cells
  std::uint8_t presetRowScan = 0;
  std::uint32_t tick = 0;
  std::uint64_t pitCounts = 0;  // the virtual time
  std::array<std::string, framedRows> rows{};
};

class FrameLog {
 public:
  explicit FrameLog(ReaderSession& session);
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  const std::vector<ShownFrame>& frames() const { return frames_; }
  void clear() { frames_.clear(); }
  // The number of rows that came in: how often the display start moved on by a row or the
  // scrolling area wrapped, each seen as the preset row scan starting again.
  unsigned rowsScrolledIn() const;

 private:
  ReaderSession& session_;
  std::vector<ShownFrame> frames_;
};

// Where a frame shows the picture jump: each frame must show what the one before showed,
// moved up by the scan lines the preset row scan advanced (a row when it starts again at 0).
// Returns a description of the first jump, or an empty text.
std::string firstJump(const std::vector<ShownFrame>& frames);

}  // namespace txr::testing
