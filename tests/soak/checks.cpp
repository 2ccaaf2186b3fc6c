// The configuration file is written out here from the format's definition, independently of
// the reader's own writer.
#include "soak/checks.h"

#include "platform/little_endian.h"

namespace txr::soak {
namespace {

constexpr std::uint8_t settingsTag = 2;
constexpr std::uint8_t bookmarkTag = 1;
// Both count from the byte after the tag: the head is 12 bytes long, and its last byte, at offset
// 11, is the label's length.
constexpr std::size_t bookmarkHead = 12;
constexpr std::size_t labelLengthOffset = 11;

// Gives the first difference found, or nullopt if the settings agree.
std::optional<std::string> sameSettings(const SettingsBlock& before, const SettingsBlock& after) {
  if (before.leftMargin != after.leftMargin || before.rightMargin != after.rightMargin) {
    return "the margins are " + std::to_string(after.leftMargin) + "/" + std::to_string(after.rightMargin) +
           ", they were " + std::to_string(before.leftMargin) + "/" + std::to_string(before.rightMargin);
  }
  if (before.notesMode != after.notesMode) {
    return "the notes mode is " + std::to_string(after.notesMode) + ", it was " + std::to_string(before.notesMode);
  }
  if (before.scrollSpeed != after.scrollSpeed) return "the scrolling speed has changed";
  if (!(before.palette == after.palette)) return "the colours of the text roles have changed";
  return std::nullopt;
}

enum class Colours : std::uint8_t { Same, MayChange };

// Compares in turn the cells, the hardware state, the start of the top line and the settings, and
// reports the first difference. With Colours::MayChange the copies of the new state are given the
// old colours, so those compare equal while the rest is still checked.
std::optional<std::string> unchanged(const ReaderView& before, const ReaderView& after, FoundWord found,
                                     Colours colours = Colours::Same) {
  if (auto difference = cellDifference(before.screen.cells, after.screen.cells, found, "the screen before", "the screen")) {
    return difference;
  }
  ShownScreen shown = after.screen;
  SettingsBlock settings = after.settings;
  if (colours == Colours::MayChange) {
    shown.colours = before.screen.colours;
    settings.palette = before.settings.palette;
  }
  if (auto difference = hardwareDifference(before.screen, shown)) return difference;
  if (before.lineStarts[0] != after.lineStarts[0]) {
    return "the top line starts at " + describeLineStart(after.lineStarts[0]) + ", it started at " +
           describeLineStart(before.lineStarts[0]);
  }
  return sameSettings(before.settings, settings);
}

// The line at `row` begins before `place` and the next one at it or after it: a move back
// shows the line that holds the old top, which starts the next row when reading forward
// reaches the old top.
std::optional<std::string> around(const LineStart& place, const std::array<LineStart, lineStartCount>& starts,
                                  unsigned row, std::string_view what) {
  // The first bound is strict and the second is not: an old top at token 100 is held by a line
  // from 90 with the next from 100, but not by a line that starts at 100 itself, as the view would
  // not have moved back. row + 1 must be a valid index of starts.
  if (isAfter(place, starts[row]) && !isAfter(place, starts[row + 1])) return std::nullopt;
  return std::string(what) + " (" + describeLineStart(starts[row]) + ", the next from " + describeLineStart(starts[row + 1]) +
         ") does not hold the old top line's start, " + describeLineStart(place);
}

std::optional<std::string> sameLineStart(const LineStart& have, const LineStart& want, std::string_view what) {
  if (have == want) return std::nullopt;
  return std::string(what) + " is " + describeLineStart(have) + ", not " + describeLineStart(want);
}

}  // namespace

ReaderView viewOf(const Reader& reader) {
  return ReaderView{shownScreen(reader.platform.video), reader.layout.screen.lineStarts, reader.settings,
                    reader.layout.positioning.endOfBook};
}

// Gives the first reason why the reader is not showing plain text, or nullopt if there is none.
// Rows and columns are counted from 1 in the messages and from 0 in the state.
std::optional<std::string> notReading(const Reader& reader) {
  const VideoHardware& video = reader.platform.video;
  if (reader.commands.readerMode != ReaderMode::Reading) {
    return "the reader is in mode " + std::to_string(static_cast<int>(reader.commands.readerMode)) + ", not reading";
  }
  if (reader.commands.titleStage != 0) return "the reader is still at title stage " + std::to_string(reader.commands.titleStage);
  if (video.mode != VideoMode::Text80x25) return "the screen is in graphics mode";
  if (video.displayedPage != 0) return "display page " + std::to_string(video.displayedPage) + " is shown";
  const DialogState& dialogs = reader.dialogs;
  if (dialogs.regionSaved) {
    return "a dialog box stands on the screen, " + std::to_string(dialogs.savedHeight) + " rows by " +
           std::to_string(dialogs.savedWidth) + " columns from row " + std::to_string(dialogs.savedRow + 1) +
           ", column " + std::to_string(dialogs.savedColumn + 1);
  }
  if (const std::optional<ShownCursor> cursor = displayedCursor(video)) {
    return "the cursor is shown at row " + std::to_string(cursor->row + 1) + ", column " + std::to_string(cursor->column + 1);
  }
  return std::nullopt;
}

std::optional<std::string> marginNotBlank(const Reader& reader, const ScreenCells& cells) {
  const unsigned left = reader.settings.leftMargin;
  const unsigned right = displayColumns - reader.settings.rightMargin;
  for (unsigned row = 0; row < displayRows; ++row) {
    for (unsigned column = 0; column < displayColumns; ++column) {
      // With margins of 5 and 12 on 80 columns, left is 5 and right is 68, so columns 0 to 4 and
      // 68 to 79 must be blank.
      if ((column >= left && column < right) || cells[row * displayColumns + column] == blankCell) continue;
      return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
             " lies in the margin and is not blank: |" + rowText(cells, row) + "|";
    }
  }
  return std::nullopt;
}

std::optional<std::string> unmetExpectation(Expect expect, const ReaderView& before, const ReaderView& after,
                                            const LineStart& bookStart, FoundWord found) {
  switch (expect) {
    case Expect::Nothing:
    case Expect::Exit:
      return std::nullopt;
    case Expect::Unchanged:
      return unchanged(before, after, found);
    case Expect::Recoloured:
      return unchanged(before, after, found, Colours::MayChange);
    case Expect::LineBack:
      // At the book's start there is no line before the top one, so the view must not have
      // changed.
      if (before.lineStarts[0] == bookStart) return unchanged(before, after, found);
      if (auto order = around(before.lineStarts[0], after.lineStarts, 0, "the new top line")) return order;
      // From a top that reading forward reaches, the rows move down by one.
      if (after.lineStarts[1] != before.lineStarts[0]) return std::nullopt;
      // Old row 0 is compared with new row 1 and so on, one row fewer than the screen has, as the
      // old last row has moved off.
      return rowDifference(before.screen.cells, 0, after.screen.cells, 1, displayRows - 1, found, "the screen before",
                           "the screen");
    case Expect::PageBack:
      if (after.endOfBook) return std::nullopt;
      // On the book's first screen the old top may lie anywhere up to the start that follows the
      // last line, since a page back cannot go beyond the book's start to bring it to the last
      // line.
      if (after.lineStarts[0] == bookStart && !isAfter(before.lineStarts[0], after.lineStarts[screenRows])) {
        return std::nullopt;
      }
      return around(before.lineStarts[0], after.lineStarts, screenRows - 1, "the screen's last line");
    case Expect::LineForward:
      // At the book's end the view has to stay as it was; elsewhere the old second line has to be
      // on top now.
      if (before.endOfBook) return unchanged(before, after, found);
      if (auto moved = sameLineStart(after.lineStarts[0], before.lineStarts[1], "the top line start")) return moved;
      return rowDifference(before.screen.cells, 1, after.screen.cells, 0, displayRows - 1, found, "the screen before",
                           "the screen");
  }
  return std::nullopt;
}

// The settings come first, six bytes and then three for each colour, followed by the bookmarks in
// store order. The store keeps no tags, so one is put before each record: a label of 77 takes 12 +
// 77 = 89 bytes there and 90 in the file.
Bytes configFileOf(const Reader& reader) {
  const SettingsBlock& settings = reader.settings;
  Bytes bytes{settingsTag, settings.leftMargin, settings.rightMargin};
  appendLe16(bytes, settings.scrollSpeed);
  bytes.push_back(settings.notesMode);
  for (const DacColour& colour : settings.palette.registers) bytes.insert(bytes.end(), {colour.red, colour.green, colour.blue});
  const BookmarkList& bookmarks = reader.config.bookmarks;
  std::size_t at = 0;
  // Stops where a whole head no longer fits into the bytes in use, so the label length is read
  // from within them.
  for (unsigned i = 0; i < bookmarks.count && at + bookmarkHead <= bookmarks.bytesInUse; ++i) {
    const std::size_t body = bookmarkHead + bookmarks.store[at + labelLengthOffset];
    bytes.push_back(bookmarkTag);
    // The end is held at the store's size in case a label length points past it.
    bytes.insert(bytes.end(), bookmarks.store.begin() + static_cast<std::ptrdiff_t>(at),
                 bookmarks.store.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(at + body, bookmarks.store.size())));
    at += body;
  }
  return bytes;
}

// An empty optional stands for no file, so now equals before also when there was none and none was
// made; that outcome still needs the message.
std::optional<std::string> configFileDifference(const std::optional<Bytes>& before, const std::optional<Bytes>& now,
                                                const Bytes& expected, bool messageShown) {
  const bool isNew = now == expected;
  if (!isNew && now != before) {
    return now ? "the configuration file of " + std::to_string(now->size()) +
                     " bytes is neither the old one nor the new one"
               : std::string("the configuration file is gone");
  }
  // When the old file already had the expected bytes, a failed save cannot be told from a good one
  // by the file, so the message is let through.
  if (isNew && messageShown && before != expected) return "the message shows, but the new configuration file is in place";
  if (!isNew && !messageShown) return "the save shows no message, but the configuration file is the old one";
  return std::nullopt;
}

}  // namespace txr::soak
