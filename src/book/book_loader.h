// Reads the three book files into BookData, in the two pieces start-up needs: the font right
// after the book file is opened, everything else after the title screen is up. The files are
// outside input: anything the format cannot hold is refused as a read error.
#pragma once

#include <cstdint>
#include <string_view>

#include "book/book_data.h"
#include "book/stream_cursor.h"
#include "platform/platform.h"

namespace txr {

enum class LoadFailure : std::uint8_t { None, CannotOpenBookFile, CannotOpenStreamFile, ReadError };

// "Cannot open TXR314.DCO", "Cannot open TXR314.TCO" or "Error reading TXR314.DCO".
std::string_view loadFailureMessage(LoadFailure failure);

struct BookFiles {
  FileHandle bookHandle = 0;
  FileHandle pictureHandle = 0;
  FileHandle streamHandle = 0;
};

// Opens the book file and builds and loads the screen font from its first section.
LoadFailure loadBookFont(Platform& platform, BookData& book, BookFiles& files);
// Reads the picture, the word list and the stream, checks them, closes the book file and
// leaves the cursor at the first bit of the stream.
LoadFailure loadBookRest(Platform& platform, BookData& book, BookFiles& files, StreamCursor& cursor);

}  // namespace txr
