// The rows are read through the CRT controller's start address, as a display would read them.
#include "support/frame_log.h"

#include "platform/character_set.h"
#include "platform/screen_text.h"

namespace txr::testing {
namespace {

std::string rowFrom(const VideoHardware& video, unsigned row) {
  std::string text;
  for (unsigned column = 0; column < displayColumns; ++column) {
    // The low byte of a cell is its character code; the rest is masked off, so rows compare by
    // text alone. A code may become several UTF-8 bytes, so byte offsets are not columns.
    text += utf8OfCode(static_cast<std::uint8_t>(displayedCell(video, row, column) & 0xFF));
  }
  return text;
}

}  // namespace

FrameLog::FrameLog(ReaderSession& session) : session_(session) {
  HeadlessPlatform& machine = session.machine();
  // The callback holds `this` and the machine by reference, so the log must stay in place and the
  // session must outlive it.
  machine.setAtEachRetrace([this, &machine] {
    ShownFrame frame;
    const VideoHardware& video = machine.video();
    frame.startAddress = video.startAddress;
    frame.presetRowScan = video.presetRowScan;
    frame.tick = machine.readTicks();
    frame.pitCounts = machine.nowPitCounts();
    for (unsigned row = 0; row < framedRows; ++row) frame.rows[row] = rowFrom(video, row);
    frames_.push_back(std::move(frame));
  });
}

// Takes the callback away before the frames it writes to are gone.
FrameLog::~FrameLog() { session_.machine().setAtEachRetrace({}); }

unsigned FrameLog::rowsScrolledIn() const {
  unsigned rows = 0;
  for (std::size_t i = 1; i < frames_.size(); ++i) {
    // Scans of 14, 15, 0, 1 count one row, at the step from 15 to 0. With fewer than two frames
    // the result is 0.
    if (frames_[i].presetRowScan < frames_[i - 1].presetRowScan) ++rows;
  }
  return rows;
}

std::string firstJump(const std::vector<ShownFrame>& frames) {
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const ShownFrame& before = frames[i - 1];
    const ShownFrame& after = frames[i];
    // A row partly in view below the screen is shown only while the scan is past 0.
    const unsigned shownBefore = before.presetRowScan > 0 ? framedRows : framedRows - 1;
    const unsigned shift = after.presetRowScan < before.presetRowScan ? 1 : 0;
    // Standing still at scan 0 is allowed, but at a higher scan line it is reported as a repeat.
    if (shift == 0 && after.presetRowScan == before.presetRowScan && after.presetRowScan > 0) {
      return "frame " + std::to_string(i) + " repeats the scan line of the frame before";
    }
    const unsigned shownAfter = after.presetRowScan > 0 ? framedRows : framedRows - 1;
    // Compares only rows that both frames show. From scan 15 to 0, rows 0 to 24 are held against
    // the earlier 1 to 25; from 0 to 1, row 25 has just appeared and has nothing to match.
    for (unsigned row = 0; row + shift < shownBefore && row < shownAfter; ++row) {
      if (after.rows[row] != before.rows[row + shift]) {
        return "frame " + std::to_string(i) + " row " + std::to_string(row) + ": '" + after.rows[row] +
               "' where the frame before showed '" + before.rows[row + shift] + "'";
      }
    }
  }
  return {};
}

}  // namespace txr::testing
