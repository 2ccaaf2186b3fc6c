// One step of automatic scrolling: the frames that scroll one new row into view, with the
// keys and mouse buttons read between them (pause, faster, slower, and the keys that stop).
#pragma once

#include <cstdint>

namespace txr {

struct Reader;

struct ScrollStepReport {
  enum class Kind : std::uint8_t {
    RowDone,     // the row is in; the next one may be composed
    Stopped,     // the screen is an ordinary full screen again; stopKey says what comes next
    InputEnded,  // the input has ended for good in the middle of the scrolling
  };
  Kind kind = Kind::RowDone;
  std::uint8_t stopKey = 0;  // with Stopped: stopAndWait, or the scan code of the command to run
};

ScrollStepReport scrollStep(Reader& reader);

}  // namespace txr
